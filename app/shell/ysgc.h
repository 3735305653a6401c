#pragma once
// The progress box of compaction and clearing: a borderless panel whose caption and text the caller sets;
// shown modeless while the work runs.
#include <QDialog>

class QLabel;

namespace kelb {

class TysgcForm : public QDialog {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget* parent = nullptr);

    // Sets the caption and the panel text, shows the box and paints it at once.
    void showProgress(const QString& caption, const QString& text);

    QLabel* Panel1;
};

} // namespace kelb
