#include "app/program/startup.h"

#include "app/program/mainform.h"
#include "app/shell/backselect.h"
#include "app/shell/bqxx.h"
#include "app/shell/changemm.h"
#include "app/shell/kelbdm.h"
#include "app/shell/login.h"
#include "app/shell/relogin.h"
#include "app/shell/splash.h"
#include "app/shell/srf.h"
#include "app/shell/userinfo.h"
#include "app/shell/xtjs.h"
#include "platform/ui/busywindows.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/ui/inputmethod.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

// The subsystems register the openers of their windows under the names of the main window's entries.
#include "accounts/registeraccounts.h"
#include "app/shell/registershell.h"
#include "inventory/registerinventory.h"
#include "outpatient/registeroutpatient.h"
#include "purchasing/registerpurchasing.h"
#include "reference/registerreference.h"
#include "sales/registersales.h"

namespace kelb {

Program::Program(QApplication& app) : m_app(app) {}

Program::~Program() {
    // Forms go before the data module they use, the last created first.
    while (!m_forms.empty())
        m_forms.pop_back();
    m_dm.reset();
    if (m_qtTranslator) m_app.removeTranslator(m_qtTranslator.get());
    m_lock.reset();
}

template <class T> T* Program::create() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    m_forms.push_back(std::move(form));
    return raw;
}

bool Program::start() {
    QCoreApplication::setApplicationName(QStringLiteral("澄岭门诊收费管理系统"));
    // Calendars, month and day names speak Chinese whatever the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    loadQtTranslation();
    ui::applySkin(m_app);
    ui::KeepWindowsPaintedDuringLongQueries();
    // Two programs on one installation would share its work tables (each saving what the other staged):
    // the second ends here, before it opens the database.
    if (!takeInstallationLock()) return false;

    auto splash = std::make_unique<TsplashForm>();
    splash->showNow();

    m_dm = std::make_unique<TkelbDMForm>();
    setKelbDM(m_dm.get());
    try {
        m_dm->openDatabase();
    } catch (const db::DbError& e) {
        splash.reset();
        ui::prompt(e.message(), ui::Icon::Error);
        return false;
    }

    createForms();
    login()->setSplash(std::move(splash));
    applyInputMethod();
    TLoginForm* form = login();
    form->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->show();
    return true;
}

bool Program::takeInstallationLock() {
    m_lock = std::make_unique<InstanceLock>();
    switch (m_lock->tryLock()) {
    case InstanceLock::Result::Taken:
        return true;
    case InstanceLock::Result::HeldElsewhere:
        ui::prompt(alreadyRunningText(), ui::Icon::Exclamation);
        break;
    case InstanceLock::Result::Failed:
        ui::prompt(QStringLiteral("无法在程序文件夹中建立运行标记文件，程序不能启动：\n%1（%2）")
                       .arg(QDir::toNativeSeparators(paths::lockFile()), m_lock->errorText()),
                   ui::Icon::Error);
        break;
    }
    m_lock.reset();
    return false;
}

void Program::createForms() {
    // The order of creation is the program's list of forms; the login form comes first and is the main
    // form: closing it ends the program. Forms of other subsystems join this list where they belong.
    auto* login = create<TLoginForm>();
    auto* main = create<TmainForm>();
    auto* xtjs = create<TxtjsForm>();
    auto* bqxx = create<TbqxxForm>();
    auto* userinfo = create<TuserinfoForm>();
    auto* changemm = create<TchangemmForm>();
    auto* relogin = create<TreloginForm>();
    auto* backSelect = create<TBackSelectForm>();
    auto* srf = create<TsrfForm>();

    registerShellOpeners();
    registerReferenceOpeners();
    registerPurchasingOpeners();
    registerSalesOpeners();
    registerOutpatientOpeners();
    registerInventoryOpeners();
    registerAccountsOpeners();

    login->setMainWindow(main);
    userinfo->setMainWindow(main);
    relogin->setMainWindow(main);
    backSelect->setMainWindow(main);
    main->setForms({login, xtjs, bqxx, userinfo, changemm, relogin, backSelect, srf});
    main->refreshEntries();
    QObject::connect(login, &TLoginForm::ended, &m_app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Program::loadQtTranslation() {
    if (m_qtTranslator) return;
    auto translator = std::make_unique<QTranslator>();
    // Without the translation Qt's dialogs stay in English; the program works all the same.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    m_app.installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

bool Program::qtTranslationLoaded() const {
    return m_qtTranslator != nullptr;
}

void Program::applyInputMethod() {
    // The name, contact, note and search boxes that take Chinese text.
    QList<QWidget*> boxes;
    if (auto* f = form<TuserinfoForm>()) boxes << f->Edit1 << f->Edit2 << f->Edit3 << f->Edit4 << f->Edit5;
    setStartupInputMethod(readInputMethodSetting());
    applyStartupInputMethod(boxes);
}

TLoginForm* Program::login() const {
    return form<TLoginForm>();
}
TmainForm* Program::mainWindow() const {
    return form<TmainForm>();
}

int Program::run() {
    return m_app.exec();
}

} // namespace kelb
