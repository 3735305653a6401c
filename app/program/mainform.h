#pragma once
// The main window: menu bar, side bar and tool bar offering every function, the background picture and the
// status bar. Guarded entries pass the permission gate first; an entry whose window is not part of the
// program yet stays disabled.
#include "app/shell/mainport.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace kelb {

namespace ui {
class OutlookBar;
}
class TLoginForm;
class TxtjsForm;
class TbqxxForm;
class TuserinfoForm;
class TchangemmForm;
class TreloginForm;
class TBackSelectForm;
class TsrfForm;

// The sixth group of the side bar and the menu.
inline const QString kAboutGroup = QStringLiteral("关于软件");

class TmainForm : public QMainWindow, public MainWindowPort {
    Q_OBJECT
public:
    explicit TmainForm(QWidget* parent = nullptr);
    ~TmainForm() override;

    // The shell's forms that the open entries show.
    struct Forms {
        TLoginForm* login = nullptr;
        TxtjsForm* xtjs = nullptr;
        TbqxxForm* bqxx = nullptr;
        TuserinfoForm* userinfo = nullptr;
        TchangemmForm* changemm = nullptr;
        TreloginForm* relogin = nullptr;
        TBackSelectForm* backSelect = nullptr;
        TsrfForm* srf = nullptr;
    };
    void setForms(const Forms& forms) { m_forms = forms; }

    // Enables each guarded entry whose window has an opener (menu item, side-bar item and tool button alike).
    void refreshEntries();

    ui::OutlookBar* fcOutlookBar1;
    QSplitter* Splitter1;
    QWidget* Panel1;
    QLabel* Image1;
    QToolBar* ToolBar1;
    QStatusBar* StatusBar1;

    QLabel* statusPanel(int index) const { return m_panels[index]; }
    // The menu item of that objectName (N7 … N42), the tool button of that caption; nullptr when none.
    QAction* menuItem(const QString& objectName) const;
    QToolButton* toolButton(const QString& caption) const;

    // MainWindowPort
    void showOrganisation(const QString& orgName) override;
    void showOperator(const QString& operatorName) override;
    bool loadBackground(const QString& file) override;
    void showMainWindow() override;
    QSize windowSize() const override { return size(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Entry {
        QString gate;   // function name for CheckPermission, empty when open to everyone
        QString opener; // registered opener the entry needs, empty for the shell's own windows
        std::function<void()> run;
        QList<QObject*> places; // menu action, tool button
    };
    void buildEntries();
    void addEntry(const QString& caption, const QString& gate, const QString& opener, std::function<void()> run);
    void runEntry(const QString& caption);

    QHash<QString, Entry> m_entries; // by caption
    QHash<QString, QString> m_sideGroup; // side-bar group of a caption
    QLabel* m_panels[3];
    Forms m_forms;
    bool m_exiting = false;
};

} // namespace kelb
