#pragma once
// A tree of the file system's folders (no files), for choosing a folder such as the backup folder.
#include <QString>
#include <QTreeView>

class QFileSystemModel;

namespace kelb::ui {

class FolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The selected folder, or empty when none is chosen.
    QString selectedPath() const;
    // Makes the folder current, opening its parents and scrolling to it. False (and nothing changes) when
    // the path is not an existing folder.
    bool setSelectedPath(const QString& path);

    QFileSystemModel* fileSystemModel() const { return m_model; }

private:
    QFileSystemModel* m_model;
};

} // namespace kelb::ui
