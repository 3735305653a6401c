/*
 * Shows an introduction text under a bold heading, with one button that closes the window. The
 * text is fetched by its key once, in the constructor, so showing the same form again repeats it
 * without a new read.
 */
#include "app/shell/xtjs.h"

#include "app/shell/bqxx.h"
#include "platform/ui/modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TxtjsForm::TxtjsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("xtjsForm");
    setWindowTitle(QStringLiteral("软件简介"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(QStringLiteral("澄岭门诊收费管理系统介绍"), this);
    Label1->setObjectName("Label1");
    QFont heading = Label1->font();
    // Derived from the label's own font, so the heading stays four points larger than the normal
    // text.
    heading.setPointSize(heading.pointSize() + 4);
    heading.setBold(true);
    Label1->setFont(heading);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(installationText("introduction"));
    BitBtn1 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    // The stretch factor gives the text the extra height when the window is enlarged; this dialog
    // has a starting size, not a fixed one.
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

int TxtjsForm::prepareAndShow() { return ui::showModal(*this); }

} // namespace kelb
