#include "platform/ui/modal.h"

namespace kelb::ui {

namespace {
ModalHandler& currentHandler() {
    static ModalHandler h;
    return h;
}
} // namespace

int showModal(QDialog& dialog) {
    if (!currentHandler()) return dialog.exec();
    dialog.setResult(0);
    dialog.setModal(true);
    dialog.show();
    currentHandler()(dialog);
    // A handler that forgot to close the dialog must not leave it on screen for the next step.
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

void setModalHandler(ModalHandler handler) { currentHandler() = std::move(handler); }

} // namespace kelb::ui
