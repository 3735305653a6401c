/*
 * Makes a line edit act as a drop-down: an event filter on the box catches the opening click or
 * key and calls open(), which places the panel and hands it the focus.
 */
#include "inventory/categorybox.h"

#include "reference/categorytree.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelb::inventory {

// The box is this object's parent, so the filter is deleted along with it.
CategoryBox::CategoryBox(QLineEdit* box, reference::CategoryPicker* panel, QWidget* form)
    : QObject(box), m_box(box), m_panel(panel), m_form(form) {
    box->setReadOnly(true);
    box->setToolTip(QStringLiteral("单击或按回车选择商品类别"));
    box->installEventFilter(this);
}

void CategoryBox::open() {
    if (m_panel->isVisible()) return;
    const QPoint at = m_box->mapTo(m_form, QPoint(0, m_box->height()));
    // Leaves 4 pixels above the form's lower edge: a form 500 high with the box ending at 300
    // gives 196. Values under 160 are raised to 160 below.
    const int height = std::min(280, m_form->height() - at.y() - 4);
    m_panel->setGeometry(at.x(), at.y(), std::max(m_box->width(), 240), std::max(height, 160));
    m_panel->open();
    m_panel->TreeView1->setFocus();
    if (!m_panel->TreeView1->currentItem()) m_panel->TreeView1->setCurrentItem(m_panel->TreeView1->root());
}

bool CategoryBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        if (event->type() == QEvent::MouseButtonPress) {
            open();
            // True stops the event here, so the line edit does not handle it too.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F4) {
                open();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelb::inventory
