/*
 * Builds the path dialog that concrete forms fill with their own captions and actions. The base
 * owns the widgets and wiring, while a derived class supplies run and choose, which the buttons
 * call. The path box stays empty until prepare is called, so an opener does that before showing
 * the form.
 */
#include "app/shell/pathform.h"

#include "platform/core/paths.h"
#include "platform/ui/buttons.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("Label1");
    QFont font = label->font();
    // Twice the default size: a 9 point font gives an 18 point heading.
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

PathForm::PathForm(const Captions& captions, QWidget* parent) : QDialog(parent) {
    setObjectName(captions.name);
    setWindowTitle(captions.title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = heading(captions.title, this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", captions.action);
    BitBtn2 = ui::namedButton(this, "BitBtn2", captions.chooser);
    BitBtn3 = ui::namedButton(this, "BitBtn3", "取消");

    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel(captions.pathLabel, this));
    path->addWidget(Edit1, 1);
    path->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(path);
    m_buttons = ui::buttonRow({BitBtn1, BitBtn3}, ui::Align::Centre);
    layout->addLayout(m_buttons);
    setFixedSize(460, 180);

    // The virtual call happens at the click, not during construction, so it reaches the derived
    // class's override.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { run(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { choose(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void PathForm::addButton(QPushButton* button) {
    // The position is looked up on each call, so adding A and then B gives BitBtn1, A, B, BitBtn3.
    m_buttons->insertWidget(m_buttons->indexOf(BitBtn3), button);
}

void PathForm::prepare() {
    Edit1->setText(QDir::toNativeSeparators(paths::defaultBackupFolder()));
}

} // namespace kelb
