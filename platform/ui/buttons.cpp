#include "platform/ui/buttons.h"

#include "platform/ui/skin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace kelb::ui {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(designSize(56, 56));
    return b;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

namespace {
// Presses the button when Ctrl+Enter reaches the box or a part of it (an editable combo box's line).
// Installed on the application, like the Enter rule of the forms, so that it sees the key first.
class ChooserKey : public QObject {
public:
    ChooserKey(QPushButton* button, QWidget* box) : QObject(button), m_button(button), m_box(box) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (!(key->modifiers() & Qt::ControlModifier)) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !m_box || (w != m_box && !m_box->isAncestorOf(w))) return false;
        if (m_button->isVisible() && m_button->isEnabled()) m_button->click();
        return true;
    }

private:
    QPushButton* m_button;
    QPointer<QWidget> m_box;
};
} // namespace

QIcon chooserIcon() {
    // Drawn rather than taken from a theme: the same three dots on every desktop.
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0x4a, 0x66));
        const double r = size / 10.0;
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(QPointF(size / 2.0 + i * size * 0.3, size * 0.6), r, r);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPushButton* chooserButton(QWidget* parent, const char* name, const QString& hint, QWidget* box) {
    auto* b = namedButton(parent, name, QString());
    // The hint names the key too: the button takes no focus, so the keyboard reaches it only so.
    b->setToolTip(hint + QStringLiteral("（Ctrl+Enter）"));
    b->setIcon(chooserIcon());
    b->setFixedWidth(28);
    b->setFocusPolicy(Qt::NoFocus);
    new ChooserKey(b, box);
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
