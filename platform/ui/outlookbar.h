#pragma once
// The main window's side bar: groups shown as header buttons, one open at a time, each a column of items
// with a picture and a caption. A click on an enabled item reports the group and the item.
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

namespace kelb::ui {

class OutlookBar : public QWidget {
    Q_OBJECT
public:
    explicit OutlookBar(QWidget* parent = nullptr);

    // The first group added is the open one. Captions must be unique; a repeated group caption or an
    // item caption repeated within its group throws std::invalid_argument, as do unknown names below.
    void addGroup(const QString& caption);
    void addItem(const QString& group, const QString& caption, const QIcon& icon = {});
    void setItemEnabled(const QString& group, const QString& item, bool enabled);
    bool isItemEnabled(const QString& group, const QString& item) const;

    void openGroup(const QString& group);
    QString openGroupCaption() const; // empty while the bar has no group

    QStringList groups() const;
    QStringList items(const QString& group) const;

    // Lookups by caption (for tests and for placing the pointer); nullptr when there is no such entry.
    QPushButton* groupButton(const QString& group) const;
    QListWidget* groupList(const QString& group) const;
    QListWidgetItem* findItem(const QString& group, const QString& item) const;

signals:
    void itemClicked(const QString& group, const QString& item);

private:
    struct Group {
        QString caption;
        QPushButton* header;
        QListWidget* list;
    };
    const Group* findGroup(const QString& caption) const;
    const Group& group(const QString& caption) const;
    QListWidgetItem* item(const QString& group, const QString& caption) const;

    QVBoxLayout* m_layout;
    std::vector<Group> m_groups;
    int m_open = -1;
};

} // namespace kelb::ui
