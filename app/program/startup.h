#pragma once
// The program's start: title and skin, splash, data module and connection, every form created once in the
// program's order, the input-method setting applied, then the message loop until the login form closes.
#include <QWidget>
#include <memory>
#include <vector>

class QApplication;
class QTranslator;

namespace kelb {

class InstanceLock;
class TkelbDMForm;
class TLoginForm;
class TmainForm;

class Program {
public:
    explicit Program(QApplication& app);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up up to showing the login form. When another program runs on the same installation, that is
    // said and false is returned before the database is opened; when the database cannot be opened, the
    // engine's error is shown, no form is created and false is returned.
    bool start();
    // The message loop; returns when the login form has closed.
    int run();

    TkelbDMForm* dataModule() const { return m_dm.get(); }
    // Qt's own Chinese texts (file, print and page set-up dialogs) are loaded.
    bool qtTranslationLoaded() const;
    TLoginForm* login() const;
    TmainForm* mainWindow() const;
    // The one instance of a form class, nullptr when the program has none (or start-up failed).
    template <class T> T* form() const {
        for (const auto& f : m_forms)
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

private:
    template <class T> T* create();
    bool takeInstallationLock();
    void createForms();
    void applyInputMethod();
    void loadQtTranslation();

    QApplication& m_app;
    std::unique_ptr<InstanceLock> m_lock; // held from start to end; released last
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<TkelbDMForm> m_dm;
    std::vector<std::unique_ptr<QWidget>> m_forms; // in creation order; freed in reverse
};

} // namespace kelb
