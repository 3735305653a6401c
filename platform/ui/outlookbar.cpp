/*
 * Stacks header buttons and icon lists alternately in one vertical layout and keeps a single list
 * visible. Adding a group creates both widgets, ties their clicks to the caption and, for the
 * first group, opens it. Captions serve as the keys: a group is found by a linear search of
 * m_groups, an item by the text in its group's list, so a group must exist before items go into
 * it. Methods that need an entry throw when it is absent, while the public lookups return null.
 */
#include "platform/ui/outlookbar.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelb::ui {

OutlookBar::OutlookBar(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
}

// The result points into m_groups, and a later addGroup() may move the vector's storage, so use it
// at once and don't keep it.
const OutlookBar::Group* OutlookBar::findGroup(const QString& caption) const {
    for (const auto& g : m_groups)
        if (g.caption == caption) return &g;
    return nullptr;
}

const OutlookBar::Group& OutlookBar::group(const QString& caption) const {
    if (const Group* g = findGroup(caption)) return *g;
    throw std::invalid_argument("outlook bar: no group " + caption.toStdString());
}

void OutlookBar::addGroup(const QString& caption) {
    if (findGroup(caption)) throw std::invalid_argument("outlook bar: group twice " + caption.toStdString());
    auto* header = new QPushButton(caption, this);
    header->setProperty("outlookHeader", true);
    // Without focus the header stays out of the Tab order, and a click on it does not take the
    // focus from the control being edited.
    header->setFocusPolicy(Qt::NoFocus);
    auto* list = new QListWidget(this);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(6);
    list->setWordWrap(true);
    list->setFrameShape(QFrame::NoFrame);
    list->hide();

    // Headers and lists stay in group order; the open list takes the free height, so the headers of the
    // groups before it sit at the top and the others at the bottom.
    m_layout->addWidget(header);
    m_layout->addWidget(list, 1);
    m_groups.push_back({caption, header, list});

    // The lambdas hold a copy of the caption and look the group up again on each click; a captured
    // Group pointer could dangle after the next push_back.
    connect(header, &QPushButton::clicked, this, [this, caption] { openGroup(caption); });
    connect(list, &QListWidget::itemClicked, this, [this, caption](QListWidgetItem* it) {
        if (it->flags() & Qt::ItemIsEnabled) emit itemClicked(caption, it->text());
    });
    // m_open is -1 only until the first group is opened here; the lists of later groups stay
    // hidden.
    if (m_open < 0) openGroup(caption);
}

void OutlookBar::addItem(const QString& groupCaption, const QString& caption, const QIcon& icon) {
    const Group& g = group(groupCaption);
    // Uniqueness is checked within this group alone, so two groups may hold items of the same
    // caption.
    if (item(groupCaption, caption))
        throw std::invalid_argument("outlook bar: item twice " + caption.toStdString());
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* it = new QListWidgetItem(icon, caption, g.list);
    it->setTextAlignment(Qt::AlignHCenter);
    it->setFlags(Qt::ItemIsEnabled);
}

QListWidgetItem* OutlookBar::item(const QString& groupCaption, const QString& caption) const {
    const Group& g = group(groupCaption);
    for (int i = 0; i < g.list->count(); ++i)
        if (g.list->item(i)->text() == caption) return g.list->item(i);
    return nullptr;
}

void OutlookBar::setItemEnabled(const QString& groupCaption, const QString& caption, bool enabled) {
    QListWidgetItem* it = item(groupCaption, caption);
    if (!it) throw std::invalid_argument("outlook bar: no item " + caption.toStdString());
    // The flags are replaced as a whole with the same set addItem() gives, so an item enabled
    // again is still not selectable or draggable.
    it->setFlags(enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags);
}

bool OutlookBar::isItemEnabled(const QString& groupCaption, const QString& caption) const {
    QListWidgetItem* it = item(groupCaption, caption);
    if (!it) throw std::invalid_argument("outlook bar: no item " + caption.toStdString());
    return it->flags() & Qt::ItemIsEnabled;
}

void OutlookBar::openGroup(const QString& caption) {
    // Checked before the loop because an unknown caption would otherwise hide every list while
    // m_open still named the old group.
    group(caption); // throws for an unknown group
    for (int i = 0; i < int(m_groups.size()); ++i) {
        const bool open = m_groups[i].caption == caption;
        m_groups[i].list->setVisible(open);
        QPushButton* header = m_groups[i].header;
        // Set before the repolish, since Qt does not evaluate property selectors again by itself.
        // With groups A, B, C, opening B clears it on A and C, sets it on B and leaves m_open at
        // 1.
        header->setProperty("outlookOpen", open);
        header->style()->unpolish(header); // the skin styles the open header by this property
        header->style()->polish(header);
        if (open) m_open = i;
    }
}

QString OutlookBar::openGroupCaption() const {
    return m_open < 0 ? QString() : m_groups[m_open].caption;
}

QStringList OutlookBar::groups() const {
    QStringList out;
    for (const auto& g : m_groups)
        out << g.caption;
    return out;
}

QStringList OutlookBar::items(const QString& groupCaption) const {
    const Group& g = group(groupCaption);
    QStringList out;
    for (int i = 0; i < g.list->count(); ++i)
        out << g.list->item(i)->text();
    return out;
}

QPushButton* OutlookBar::groupButton(const QString& caption) const {
    const Group* g = findGroup(caption);
    return g ? g->header : nullptr;
}

QListWidget* OutlookBar::groupList(const QString& caption) const {
    const Group* g = findGroup(caption);
    return g ? g->list : nullptr;
}

QListWidgetItem* OutlookBar::findItem(const QString& groupCaption, const QString& caption) const {
    // item() throws for an unknown group, so the group is tested first to keep the null result.
    return findGroup(groupCaption) ? item(groupCaption, caption) : nullptr;
}

} // namespace kelb::ui
