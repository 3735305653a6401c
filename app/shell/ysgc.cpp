/*
 * Shows a small frameless message while a long job runs in the same thread. showProgress paints
 * the box and returns at once; the caller then does the work and takes the box away.
 */
#include "app/shell/ysgc.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace kelb {

TysgcForm::TysgcForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TysgcForm");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(292, 46);
    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
}

void TysgcForm::showProgress(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    Panel1->setText(text);
    show();
    repaint();
    // Lets the window appear but holds back clicks and keys, so a second click cannot start the
    // job again from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kelb
