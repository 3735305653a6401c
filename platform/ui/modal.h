#pragma once
// Every form is shown modally through showModal. Tests install a handler that acts on the dialog and
// closes it, so that a whole road through several windows runs without a person.
#include <QDialog>
#include <functional>

namespace kelb::ui {

// Shows the dialog modally and returns its result code (QDialog::Accepted / Rejected or done()'s value).
int showModal(QDialog& dialog);

// The handler is called with the dialog shown; it must close it (done/accept/reject/close). An empty
// function restores the real event loop.
using ModalHandler = std::function<void(QDialog&)>;
void setModalHandler(ModalHandler handler);

} // namespace kelb::ui
