#pragma once
// The analysis pages of both account windows, as widgets the windows embed as tabs. A goods page (what
// customers bought or suppliers delivered, and the returns of either) lists the goods lines of a range as
// a summary per goods item and partner or as a flow of lines, narrowed by partner and by the advanced
// query; the statement page builds and shows one row per partner. Each page owns its lists, on the data
// module's connection, and prints its own reports; its "退出" asks the window to close.
#include "documents/documentquery.h"
#include "documents/stockmodel.h"
#include "platform/db/dataset.h"
#include "reference/listshape.h"
#include "reference/parties.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::accounts {

class AdvancedQueryDialog;
using documents::GridWidths;

// A list of a page: the data module's name for it, its SQL and its grid's column widths.
struct ListSpec {
    QString name;
    QString sql;
    GridWidths widths;
};

// The SQL of the goods lists: from the lines joined to their headers, of the headers dated :time1 to
// :time2 whose 业务类型 is one of `kinds`, only audited ones when `auditedOnly`; with `withGoods` the lines'
// goods items joined as g (a line whose goods item is gone drops out).
QString GoodsLinesFrom(const QStringList& kinds, bool auditedOnly, bool withGoods = false);
// The order of the line lists: newest document first, a document's lines as stored.
inline const QString kLinesNewestFirst =
    QStringLiteral(" order by h.[开单日期] desc,d.[单据号] desc,d.[编号]");
// The summary per goods item and partner of such lines (`from`): 商品编号, 商品名称, 单位, the sums of 数量
// and 总金额 under the given names (negated for returns, whose lines are stored negative), the goods item's
// present 库存数量, 规格型号, the partner (客户名称) under `partner` and the goods item's 备注; by goods
// code. The sums are rounded back to what the stored values hold, so that adding doubles leaves no noise.
QString GoodsSummarySql(const QString& from, const QString& partner, const QString& quantity,
                        const QString& amount, bool negated);

// The object names a window gives the controls of one goods page.
struct GoodsPageNames {
    const char* page; // the tab itself, "TabSheet2"
    const char* advanced;
    const char* print;
    const char* exit;
    const char* from;
    const char* to;
    const char* box;
    const char* picker;
    const char* query;
    const char* summaryRadio;
    const char* flowRadio;
    const char* pages; // the inner page control, without visible tabs
    const char* summaryPage;
    const char* flowPage;
    const char* summaryGrid;
    const char* flowGrid;
    const char* linesGrid = nullptr;  // the lines behind the summary's current row, when the page has them
    const char* goodsLabel = nullptr; // the goods item of those lines
};

struct GoodsPageKind {
    GoodsPageNames names;
    QString caption; // "客户消费情况表"
    reference::PartyKind party;
    int pickTarget;         // OpenPartyPicker's target for the partner box
    int advancedMode;       // 1 consumption or supply, 2 returns
    QString advancedTitle;  // "消费情况高级查询"
    ListSpec summary, flow; // parameters :time1, :time2
    ListSpec lines;         // parameters :time1, :time2, :spbh, :khmc; no name: the page has none
    QString summaryPartner, flowPartner; // the lists' column of the partner's name
    QString linesTitle{};                // the caption before the goods label
};

class GoodsAnalysisTab : public QWidget {
    Q_OBJECT
public:
    ~GoodsAnalysisTab() override;

    const GoodsPageKind& pageKind() const { return m_kind; }
    db::Dataset& summary() const { return *m_summary; }
    db::Dataset& flow() const { return *m_flow; }
    // Null on a page without lines behind the summary.
    db::Dataset* lines() const { return m_lines.get(); }
    AdvancedQueryDialog& advancedQuery() const { return *m_advanced; }

    // The window's opening: from the first of the month to today, the partner box empty, "汇总表", the
    // goods label empty, the lists opened over the day "2010-01-01" (no rows) and laid out.
    void prepare();
    // The window's leaving: the lists' filters removed and the lists closed.
    void leave();

    void query();            // 查询
    void advancedSearch();   // 高级查询
    void print();            // 打印: the summary or the flow, as the radio buttons choose
    void showPage(int page); // 0 summary, 1 flow

signals:
    // "退出": the window closes itself.
    void exitRequested();

protected:
    GoodsAnalysisTab(GoodsPageKind kind, AdvancedQueryDialog* advanced, QWidget* parent);

    // The prints of the page over its list, with the range of its last query.
    virtual void printSummary(const db::Dataset& rows, const reference::ReportRange& range) = 0;
    virtual void printFlow(const db::Dataset& rows, const reference::ReportRange& range) = 0;

    QToolButton* m_advancedButton;
    QToolButton* m_printButton;
    QToolButton* m_exitButton;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QLineEdit* m_box;
    QPushButton* m_picker;
    QPushButton* m_queryButton;
    QRadioButton* m_summaryRadio;
    QRadioButton* m_flowRadio;
    QStackedWidget* m_pages;
    QWidget* m_summaryPage;
    QWidget* m_flowPage;
    ui::DataGrid* m_summaryGrid;
    ui::DataGrid* m_flowGrid;
    ui::DataGrid* m_linesGrid = nullptr;
    QLabel* m_goodsLabel = nullptr;

private:
    void reopen(db::Dataset& ds, const db::Params& params, const std::optional<db::Filter>& filter);
    std::optional<db::Filter> partnerFilter(const QString& column) const;
    void showSummaryLines();
    void printLineDocument(const db::Dataset& list);

    GoodsPageKind m_kind;
    std::unique_ptr<db::Dataset> m_summary, m_flow, m_lines;
    AdvancedQueryDialog* m_advanced;
    reference::ReportRange m_range; // of the lists as last loaded
    bool m_loading = false;         // the summary is being reopened: its lines follow afterwards
};

// The object names a window gives the controls of its statement page.
struct StatementPageNames {
    const char* page;
    const char* print;
    const char* exit;
    const char* from;
    const char* to;
    const char* box;
    const char* picker;
    const char* query;
    const char* grid;
};

struct StatementPageKind {
    StatementPageNames names;
    QString caption; // "客户帐务信息"
    reference::PartyKind party;
    documents::PartnerSide side;
    int pickTarget;
    QString allPartners; // "全部客户": like an empty box, every partner
    ListSpec statement;  // all of the statement table
};

class StatementTab : public QWidget {
    Q_OBJECT
public:
    ~StatementTab() override;

    const StatementPageKind& pageKind() const { return m_kind; }
    db::Dataset& statement() const { return *m_statement; }

    // The window's opening: from the first of the month to today, the box "全部客户" / "全部供货商", the
    // statement table emptied and its list opened (no rows) and laid out.
    void prepare();
    // The window's leaving: the list's filter removed and the list closed; the table keeps its rows.
    void leave();

    void query(); // 查询: the statement built for the range and the partner box
    void print(); // 打印: what the last query built

signals:
    void exitRequested();

protected:
    StatementTab(StatementPageKind kind, QWidget* parent);

    virtual void printStatement(const db::Dataset& rows, const reference::ReportRange& range) = 0;

    QToolButton* m_printButton;
    QToolButton* m_exitButton;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QLineEdit* m_box;
    QPushButton* m_picker;
    QPushButton* m_queryButton;
    ui::DataGrid* m_grid;

private:
    void openStatement();

    StatementPageKind m_kind;
    std::unique_ptr<db::Dataset> m_statement;
    reference::ReportRange m_range; // of the statement as last built
};

} // namespace kelb::accounts
