#include "platform/ui/foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace kelb::ui {

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), m_model(new QFileSystemModel(this)) {
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QString()); // the machine: drives on Windows, "/" elsewhere
    setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        hideColumn(c); // name only: no size, type or date
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString FolderTree::selectedPath() const {
    // The selection, not the current index: a view gives itself a current row on focus without the
    // operator having chosen anything.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : QDir::toNativeSeparators(m_model->filePath(rows.first()));
}

bool FolderTree::setSelectedPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    const QModelIndex index = m_model->index(info.absoluteFilePath());
    if (!index.isValid()) return false;
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

} // namespace kelb::ui
