/*
 * Builds the main window and routes its side bar, menu and tool bar clicks through one table of
 * entries keyed by caption. buildEntries() gives each entry its gate, opener and action, and the
 * constructor then adds the menu actions and tool buttons that show it. A click ends in
 * runEntry(), which checks the gate and runs the action, while refreshEntries() greys out entries
 * whose opener is not registered. Closing the window asks first, backs up and then closes the
 * login form.
 */
#include "app/program/mainform.h"

#include "app/program/artwork.h"
#include "app/shell/autobackup.h"
#include "app/shell/backselect.h"
#include "app/shell/bqxx.h"
#include "app/shell/changemm.h"
#include "app/shell/expirylist.h"
#include "app/shell/login.h"
#include "app/shell/openers.h"
#include "app/shell/permission.h"
#include "app/shell/relogin.h"
#include "app/shell/srf.h"
#include "app/shell/userinfo.h"
#include "app/shell/xtjs.h"
#include "platform/ui/outlookbar.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelb {

namespace {

// Must equal the caption in groups(), because buildEntries() compares against it to give this
// entry its own action.
const QString kExpiry = QStringLiteral("药品过期查询");

// The caption is more than a label: it is the key in m_entries and, outside the about group, also
// the gate and usually the opener name. Changing its text therefore changes which permission and
// opener are looked up.
struct Item {
    const char* caption;
    const char* menu; // objectName of the menu item
    char16_t glyph;   // the character on its picture
};
struct Group {
    QString caption;
    QColor colour;
    std::vector<Item> items;
};

// The six groups, item for item as the side bar and the menu show them.
const std::vector<Group>& groups() {
    static const std::vector<Group> g = {
        {QStringLiteral("门诊管理"), QColor(46, 125, 190), {{"挂号收费", "N9", u'挂'}, {"明细划价收费", "N10", u'划'}}},
        {QStringLiteral("查询统计"),
         QColor(60, 150, 110),
         {{"收费查询", "N11", u'查'},
          {"明细划价收费查询", "N12", u'明'},
          {"工作量统计", "N13", u'工'},
          {"医疗费按医师统计", "N14", u'医'},
          {"医疗费按项目统计", "N15", u'项'}}},
        {QStringLiteral("药房管理"),
         QColor(200, 110, 40),
         {{"药品进货入库", "N16", u'进'},
          {"药品进货退货", "N17", u'退'},
          {"药品批发零售", "N18", u'售'},
          {"药品顾客退货", "N19", u'顾'},
          {"采购单据查询", "N20", u'采'},
          {"销售单据查询", "N21", u'销'},
          {"药品库存查询", "N22", u'存'},
          {"药品报损报溢", "N23", u'损'},
          {"药品库存调拨", "N24", u'调'},
          {"药品库存盘点", "N25", u'盘'},
          {"药品库存报警", "N26", u'警'},
          {"药品过期查询", "N27", u'期'}}},
        {QStringLiteral("基本信息"),
         QColor(130, 90, 170),
         {{"科室医师设置", "N28", u'科'},
          {"挂号收费项目设置", "N29", u'费'},
          {"药品信息设置", "N30", u'药'},
          {"仓库设置", "N31", u'仓'},
          {"供货商设置", "N32", u'供'},
          {"客户设置", "N33", u'客'},
          {"员工设置", "N34", u'员'}}},
        {QStringLiteral("系统维护"),
         QColor(180, 60, 70),
         {{"操作权限", "N35", u'权'},
          {"数据备份", "N36", u'备'},
          {"数据恢复", "N37", u'恢'},
          {"数据压缩", "N38", u'压'},
          {"数据清理", "N39", u'清'}}},
        {kAboutGroup, QColor(90, 110, 130), {{"版权信息", "N40", u'版'}, {"系统介绍", "N42", u'介'}}},
    };
    return g;
}

// The entry must match a key of m_entries exactly, while the caption may be shorter: "划价收费" on the
// button runs "明细划价收费". A null caption stands for a separator.
struct Tool {
    const char* caption; // on the button
    const char* entry;   // the entry it runs
    char16_t glyph;
    QColor colour;
};
const std::vector<Tool>& tools() {
    static const std::vector<Tool> t = {
        {"挂号收费", "挂号收费", u'挂', QColor(46, 125, 190)},
        {"划价收费", "明细划价收费", u'划', QColor(46, 125, 190)},
        {"批发零售", "药品批发零售", u'售', QColor(200, 110, 40)},
        {"过期查询", "药品过期查询", u'期', QColor(200, 110, 40)},
        {nullptr, nullptr, u' ', {}},
        {"更改密码", "更改密码", u'密', QColor(90, 110, 130)},
        {"用户信息", "用户信息", u'用', QColor(90, 110, 130)},
        {"换班登录", "换班登录", u'换', QColor(90, 110, 130)},
        {"背景图片", "背景图片", u'图', QColor(90, 110, 130)},
        {"退出系统", "退出系统", u'退', QColor(180, 60, 70)},
    };
    return t;
}

} // namespace

TmainForm::TmainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("mainForm");
    setWindowTitle(QStringLiteral("澄岭门诊收费管理系统"));
    // Fills the gates, openers and actions; the loops below add to the same entries the places
    // where they are shown. Both must be done before refreshEntries() at the end.
    buildEntries();

    // Side bar, splitter and picture panel.
    fcOutlookBar1 = new ui::OutlookBar(this);
    fcOutlookBar1->setObjectName("fcOutlookBar1");
    fcOutlookBar1->setFixedWidth(160);
    for (const Group& g : groups()) {
        fcOutlookBar1->addGroup(g.caption);
        for (const Item& it : g.items) {
            const QString caption = QString::fromUtf8(it.caption);
            fcOutlookBar1->addItem(g.caption, caption, artwork::entryIcon(QChar(it.glyph), g.colour));
            // Remembers the group of each side bar item, since setItemEnabled() needs the group as
            // well as the caption.
            m_sideGroup.insert(caption, g.caption);
        }
        // One item per row, its caption on one line under its picture.
        fcOutlookBar1->groupList(g.caption)->setGridSize(QSize(136, 64));
    }
    fcOutlookBar1->openGroup(groups().front().caption);
    connect(fcOutlookBar1, &ui::OutlookBar::itemClicked, this,
            [this](const QString&, const QString& item) { runEntry(item); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    // With the size policy ignored and the contents scaled, the picture follows the panel;
    // otherwise a large pixmap's size hint would push the window's layout.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setPixmap(artwork::defaultBackground(QSize(1200, 800)));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Image1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(fcOutlookBar1);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The side bar has a fixed width, so the oversized second value just hands the remaining width
    // to the picture panel.
    Splitter1->setSizes({160, 100000});
    setCentralWidget(Splitter1);

    // Menu bar: the six groups, then the input method and exit on the bar itself.
    int groupNo = 0;
    for (const Group& g : groups()) {
        QMenu* menu = menuBar()->addMenu(g.caption);
        menu->setObjectName(QStringLiteral("N%1").arg(++groupNo));
        for (const Item& it : g.items) {
            const QString caption = QString::fromUtf8(it.caption);
            QAction* a = menu->addAction(artwork::entryIcon(QChar(it.glyph), g.colour), caption);
            a->setObjectName(QString::fromLatin1(it.menu));
            // The caption is captured by value, because the loop variable is gone by the time the
            // action is triggered.
            connect(a, &QAction::triggered, this, [this, caption] { runEntry(caption); });
            m_entries[caption].places << a;
        }
    }
    for (auto [caption, name] : {std::pair{"设置输入法", "N7"}, std::pair{"退出系统", "N8"}}) {
        QAction* a = menuBar()->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        const QString c = QString::fromUtf8(caption);
        connect(a, &QAction::triggered, this, [this, c] { runEntry(c); });
        m_entries[c].places << a;
    }

    // Tool bar.
    ToolBar1 = addToolBar(QStringLiteral("工具栏"));
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    int toolNo = 0;
    for (const Tool& t : tools()) {
        // A separator uses up no number, so "更改密码", the first button after it, is ToolButton5.
        if (!t.caption) {
            ToolBar1->addSeparator();
            continue;
        }
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QStringLiteral("ToolButton%1").arg(++toolNo));
        b->setText(QString::fromUtf8(t.caption));
        b->setIcon(artwork::entryIcon(QChar(t.glyph), t.colour));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(77, 59);
        ToolBar1->addWidget(b);
        const QString entry = QString::fromUtf8(t.entry);
        connect(b, &QToolButton::clicked, this, [this, entry] { runEntry(entry); });
        // An entry can have several places: "挂号收费" has a menu action and this button, and both
        // must be enabled or disabled together. "更改密码" has just the button.
        m_entries[entry].places << b;
    }

    // Status bar: the supplier's contact line, the operator, the organisation.
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    const int widths[3] = {400, 160, 300};
    const QString texts[3] = {installationText("contact"), QStringLiteral(" 操作人员："),
                              QStringLiteral("本软件使用单位：")};
    // The index matters later: showOperator() rewrites panel 1 and showOrganisation() panel 2,
    // while panel 0 keeps its text.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(texts[i], StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(m_panels[i]);
    }

    resize(1024, 768);
    refreshEntries();
}

TmainForm::~TmainForm() = default;

// Sets the three fields and leaves the entry's places untouched. A second call with the same
// caption replaces the earlier gate, opener and action.
void TmainForm::addEntry(const QString& caption, const QString& gate, const QString& opener,
                         std::function<void()> run) {
    Entry& e = m_entries[caption];
    e.gate = gate;
    e.opener = opener;
    e.run = std::move(run);
}

void TmainForm::buildEntries() {
    for (const Group& g : groups()) {
        // The about items open forms held in m_forms instead of registered openers, so they are
        // added separately below.
        if (g.caption == kAboutGroup) continue;
        for (const Item& it : g.items) {
            const QString f = QString::fromUtf8(it.caption);
            // Here the gate is the caption but the opener has another name, so refreshEntries()
            // must test "ShowExpiryWindow" rather than the caption.
            if (f == kExpiry) {
                // The list is rebuilt for 30 days and the window shown even when it is empty.
                addEntry(f, f, QStringLiteral("ShowExpiryWindow"), [] {
                    BuildExpiryList(30);
                    if (openers::Opener show = openers::find(QStringLiteral("ShowExpiryWindow"))) show();
                });
            } else {
                addEntry(f, f, f, [f] {
                    // The opener is looked up at each click, so one registered after this window
                    // was built is still found. If there is none, nothing happens.
                    if (openers::Opener open = openers::find(f)) open();
                });
            }
        }
    }
    // Takes a function that returns the form pointer, not the pointer itself. m_forms is thus read
    // at the click, and forms assigned after construction work; a null pointer makes the click do
    // nothing.
    auto form = [](auto member) {
        return [member] {
            if (member()) member()->prepareAndShow();
        };
    };
    addEntry(QStringLiteral("版权信息"), {}, {}, form([this] { return m_forms.bqxx; }));
    addEntry(QStringLiteral("系统介绍"), {}, {}, form([this] { return m_forms.xtjs; }));
    addEntry(QStringLiteral("设置输入法"), {}, {}, form([this] { return m_forms.srf; }));
    addEntry(QStringLiteral("更改密码"), {}, {}, form([this] { return m_forms.changemm; }));
    addEntry(QStringLiteral("用户信息"), {}, {}, form([this] { return m_forms.userinfo; }));
    addEntry(QStringLiteral("换班登录"), {}, {}, form([this] { return m_forms.relogin; }));
    addEntry(QStringLiteral("背景图片"), {}, {}, form([this] { return m_forms.backSelect; }));
    // Goes through closeEvent(), so this entry gets the same question and backup as the window's
    // close button.
    addEntry(QStringLiteral("退出系统"), {}, {}, [this] { close(); });
}

// Has to be called again after openers are registered, or their entries stay disabled. An entry
// with an empty opener, such as "更改密码", is enabled regardless.
void TmainForm::refreshEntries() {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const bool enabled = it->opener.isEmpty() || openers::has(it->opener);
        for (QObject* place : it->places) {
            // A place is either a QAction or a tool button. QAction is not a QWidget, so exactly
            // one of the two casts succeeds.
            if (auto* a = qobject_cast<QAction*>(place)) a->setEnabled(enabled);
            if (auto* w = qobject_cast<QWidget*>(place)) w->setEnabled(enabled);
        }
        const auto group = m_sideGroup.constFind(it.key());
        // Entries found just on the menu or tool bar, such as "退出系统", have no side bar item and
        // are skipped.
        if (group != m_sideGroup.constEnd()) fcOutlookBar1->setItemEnabled(*group, it.key(), enabled);
    }
}

void TmainForm::runEntry(const QString& caption) {
    const auto it = m_entries.constFind(caption);
    if (it == m_entries.constEnd()) return;
    // Works on a copy, so the action being run stays alive even if m_entries changes meanwhile.
    const Entry entry = *it;
    ui::runGuarded([&] {
        // The gate comes first and inside the same guard, so an exception thrown by the check
        // skips the action. An empty gate means no check.
        if (!entry.gate.isEmpty()) CheckPermission(entry.gate);
        entry.run();
    });
}

// Names must match exactly, and an unknown name gives null. N1 to N6 are set on the menus, not on
// actions, so they are not found here.
QAction* TmainForm::menuItem(const QString& objectName) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == objectName) return a;
    return nullptr;
}

// Searches by the button's own text, so "划价收费" is found but "明细划价收费" is not. The name prefix
// leaves out buttons Qt itself puts in a tool bar, such as the one for overflowing items.
QToolButton* TmainForm::toolButton(const QString& caption) const {
    for (QToolButton* b : ToolBar1->findChildren<QToolButton*>())
        if (b->text() == caption && b->objectName().startsWith(QLatin1String("ToolButton"))) return b;
    return nullptr;
}

void TmainForm::showOrganisation(const QString& orgName) {
    setWindowTitle(mainWindowCaption(orgName));
    m_panels[2]->setText(QStringLiteral(" 本软件使用单位：") + orgName);
}

void TmainForm::showOperator(const QString& operatorName) {
    m_panels[1]->setText(QStringLiteral(" 操作人员：") + operatorName);
}

// Decodes the file before touching the label, so a missing or unreadable picture returns false and
// the current background stays.
bool TmainForm::loadBackground(const QString& file) {
    const QImage image = QImageReader(file).read();
    if (image.isNull()) return false;
    Image1->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TmainForm::showMainWindow() {
    showMaximized();
    // Moves the keyboard focus to the picture panel, away from the bars.
    Panel1->setFocus();
}

// The first close asks the user, and a refusal leaves everything as it was. Once confirmed,
// m_exiting lets further close events through without a second question or backup.
void TmainForm::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    if (!ui::confirm(QStringLiteral("您确定退出本系统吗？"))) {
        event->ignore();
        return;
    }
    // Set before the backup and the closing of the login form, so a close event that arrives
    // during either takes the short path above.
    m_exiting = true;
    // The backup must come before the login form is closed, since that ends the connection.
    ui::runGuarded([] { AutoBackup(); });
    // Closing the login form closes the connection and ends the program.
    if (m_forms.login) m_forms.login->close();
    event->accept();
}

} // namespace kelb
