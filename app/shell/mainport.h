#pragma once
// What the shell's forms change on the main window. The main window lives in the program target, which the
// shell library cannot see, so it hands the forms this view of itself.
#include <QSize>
#include <QString>

namespace kelb {

// "澄岭门诊收费管理系统4.2版     用户名称：" followed by the organisation's name.
QString mainWindowCaption(const QString& orgName);

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Caption and status panel 2.
    virtual void showOrganisation(const QString& orgName) = 0;
    // Status panel 1.
    virtual void showOperator(const QString& operatorName) = 0;
    // Loads the picture into the picture panel; false (and the old picture stays) when it cannot be read.
    virtual bool loadBackground(const QString& file) = 0;
    // Shows the window and gives the focus to the picture panel.
    virtual void showMainWindow() = 0;
    // The window's size in pixels, which the background dialog's preview is scaled by.
    virtual QSize windowSize() const = 0;
};

} // namespace kelb
