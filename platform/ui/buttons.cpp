#include "platform/ui/buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kelb::ui {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons, Align align) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    if (align == Align::Centre) row->addStretch();
    return row;
}

} // namespace kelb::ui
