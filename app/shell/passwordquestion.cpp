/*
 * Asks for one password in a modal dialog and hands the text back to the caller. The two buttons
 * only close the dialog as accepted or rejected; askPassword turns that result into a value and
 * does not judge the text itself.
 */
#include "app/shell/passwordquestion.h"

#include "platform/ui/buttons.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

PasswordQuestion::PasswordQuestion(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName("PasswordQuestion");
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(text, this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1 = ui::namedButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("取消"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addSpacing(6);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    // The dialog keeps to its layout's size hint, so it grows with a longer wrapped text and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusFirstInputOnShow(this);
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
}

std::optional<QString> askPassword(const QString& caption, const QString& text, QWidget* parent) {
    PasswordQuestion question(caption, text, parent);
    // Whatever closes the dialog without accepting it gives nullopt. Confirming an empty box gives
    // an empty string instead, so callers must treat the two cases separately.
    if (ui::showModal(question) != QDialog::Accepted) return std::nullopt;
    return question.Edit1->text();
}

} // namespace kelb
