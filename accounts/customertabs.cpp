/*
 * Defines the customer side of the analysis pages: consumption, returns and account statement.
 * Each kind function supplies the control names, SQL and column widths from which the base class
 * builds its page, and each tab constructor then gives the base's lists and controls their names
 * in this window. Loading and filtering stay in the base class. Its print actions come back here
 * through the print overrides, which choose the report and its title.
 */
#include "accounts/customertabs.h"

#include "accounts/khcwreport.h"
#include "accounts/returnsprint.h"
#include "accounts/spxshzreport.h"
#include "accounts/spxsmxreport.h"
#include "platform/ui/dateedit.h"

namespace kelb {

using accounts::GoodsLinesFrom;
using accounts::GoodsSummarySql;
using documents::NumberedWidths;

namespace {

const accounts::ReturnsPrint kReturnsPrint{"客户退货汇总表", "客户退货明细表", "客户名称"};

// The braces fill the structures by position, so order matters: DBGrid3, DBGrid5 and DBGrid4 are
// the summary, flow and lines grids. Each width list has one entry per selected column, 9 for the
// summary, 16 for the flow and 10 for the lines, so a column added to the SQL needs its width at
// the same place. The flow asks for the goods join because its profit uses g.[成本价]: 5 pieces sold
// for 60 at a cost of 8 give 60 - 5 * 8 = 20.
accounts::GoodsPageKind consumptionKind() {
    // Audited sales and returns are taken together. Return lines are stored negative, so 10 sold
    // and 2 returned sum to 8, which is why this summary is not negated. The text is used again
    // for the lines behind a summary row, with the goods code and partner appended as conditions.
    const QString sales = GoodsLinesFrom({"商品销售", "销售退货"}, true);
    return {
        {"TabSheet2", "SpeedButton10", "SpeedButton11", "SpeedButton13", "DateEdit3", "DateEdit4", "Edit2",
         "SpeedButton14", "BitBtn2", "RadioButton1", "RadioButton2", "PageControl3", "TabSheet4", "TabSheet6",
         "DBGrid3", "DBGrid5", "DBGrid4", "Label10"},
        "客户消费情况表",
        reference::PartyKind::Customer,
        6,
        1,
        "消费情况高级查询",
        {"ADOQ_khxfhz", GoodsSummarySql(sales, "客户名称", "销售数量", "销售总金额", false),
         NumberedWidths({80, 120, 60, 60, 70, 70, 80, 120, 160})},
        {"ADOQ_khxfmx",
         "select d.[单据号],h.[开单日期] as "
         "[销售日期],d.[商品编号],d.[商品名称],d.[单价],d.[数量],d.[总金额],"
         "round(d.[总金额]-d.[数量]*g.[成本价],2) as [利润],d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],"
         "h.[仓库名称] as [仓库],h.[经办人],h.[客户名称],h.[备注] " +
             GoodsLinesFrom({"商品销售", "销售退货"}, true, true) + accounts::kLinesNewestFirst,
         NumberedWidths({90, 70, 80, 100, 60, 60, 70, 60, 50, 70, 60, 60, 60, 60, 100, 150})},
        {"ADOQ_khxfhzmx",
         "select h.[客户名称],d.[单据号],h.[开单日期],d.[单位],d.[单价],d.[数量],d.[总金额],d.[规格型号],"
         "d.[产品批号],d.[有效期至] " +
             sales + " and d.[商品编号]=:spbh and h.[客户名称]=:khmc" + accounts::kLinesNewestFirst,
         NumberedWidths({120, 80, 80, 70, 70, 70, 80, 90, 80, 80})},
        "客户名称",
        "客户名称",
        "商品销售明细："};
}

// The names stop after DBGrid8 and the lines specification is empty, so the base builds this page
// without a lines pane. The flow turns the signs itself with "0-", as the summary does through its
// last argument: a stored quantity of -3 shows as 3 in both.
accounts::GoodsPageKind returnsKind() {
    // Returns count here whether audited or not, unlike on the consumption page, so the two pages
    // can differ for the same range.
    const QString returns = GoodsLinesFrom({"销售退货"}, false);
    return {
        {"TabSheet5", "SpeedButton19", "SpeedButton20", "SpeedButton22", "DateEdit7", "DateEdit8", "Edit4",
         "SpeedButton23", "BitBtn4", "RadioButton5", "RadioButton6", "PageControl2", "TabSheet7", "TabSheet8",
         "DBGrid7", "DBGrid8"},
        "客户退货情况表",
        reference::PartyKind::Customer,
        8,
        2,
        "退货情况高级查询",
        {"ADOQ_khthhz", GoodsSummarySql(returns, "客户名称", "退货数量", "退货总金额", true),
         NumberedWidths({80, 120, 60, 60, 70, 70, 80, 120, 160})},
        {"ADOQ_khthmx",
         "select d.[单据号],h.[开单日期] as [退货日期],d.[商品编号],d.[商品名称],d.[单价] as [退货单价],"
         "0-d.[数量] as [退货数量],0-d.[总金额] as [总金额],d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],"
         "h.[仓库名称] as [仓库],h.[经办人],h.[客户名称],h.[备注] " +
             returns + accounts::kLinesNewestFirst,
         NumberedWidths({90, 70, 80, 100, 60, 60, 60, 50, 70, 60, 60, 60, 60, 100, 150})},
        {},
        "客户名称",
        "客户名称"};
}

// The list reads the whole table without parameters, because range and partner are already applied
// when the statement is built. With select * the seven widths follow the table's own column order.
accounts::StatementPageKind statementKind() {
    return {{"TabSheet3", "SpeedButton15", "SpeedButton17", "DateEdit5", "DateEdit6", "Edit3",
             "SpeedButton18", "BitBtn3", "DBGrid6"},
            "客户帐务信息",
            reference::PartyKind::Customer,
            documents::PartnerSide::Customer,
            7,
            "全部客户",
            {"ADODS_khzw", "select * from [客户帐务]", NumberedWidths({170, 110, 110, 110, 110, 110, 110})}};
}

} // namespace

// The dialog is created without a parent and adopted by the base constructor. The cast back is
// valid because the object made here has exactly that type. Dereferencing lines() relies on
// consumptionKind() naming a lines list; without that name the pointer would be null.
CustomerConsumptionTab::CustomerConsumptionTab(QWidget* parent)
    : GoodsAnalysisTab(consumptionKind(), new TwlzwkhgjcxForm, parent), ADOQ_khxfhz(summary()),
      ADOQ_khxfhzmx(*lines()), ADOQ_khxfmx(flow()), SpeedButton10(m_advancedButton),
      SpeedButton11(m_printButton), SpeedButton13(m_exitButton), DateEdit3(m_from), DateEdit4(m_to),
      Edit2(m_box), SpeedButton14(m_picker), BitBtn2(m_queryButton), RadioButton1(m_summaryRadio),
      RadioButton2(m_flowRadio), PageControl3(m_pages), TabSheet4(m_summaryPage), TabSheet6(m_flowPage),
      DBGrid3(m_summaryGrid), DBGrid4(m_linesGrid), DBGrid5(m_flowGrid), Label10(m_goodsLabel),
      wlzwkhgjcxForm(static_cast<TwlzwkhgjcxForm*>(&advancedQuery())) {}

void CustomerConsumptionTab::printSummary(const db::Dataset& rows, const reference::ReportRange& range) {
    TspxshzreportForm r;
    // The title has to be set before preview() so that the report appears under the consumption
    // heading.
    r.QuickRep1.element("QRLabel1").text = "客户消费汇总表";
    r.preview(rows, &range);
}

void CustomerConsumptionTab::printFlow(const db::Dataset& rows, const reference::ReportRange& range) {
    TspxsmxreportForm r;
    r.QuickRep1.element("QRLabel1").text = "客户消费明细表";
    r.preview(rows, &range);
}

// No lines list, lines grid or goods label is bound here, since returnsKind() describes none and
// lines() is null on this page.
CustomerReturnsTab::CustomerReturnsTab(QWidget* parent)
    : GoodsAnalysisTab(returnsKind(), new TwlzwkhgjcxForm, parent), ADOQ_khthhz(summary()),
      ADOQ_khthmx(flow()), SpeedButton19(m_advancedButton), SpeedButton20(m_printButton),
      SpeedButton22(m_exitButton), DateEdit7(m_from), DateEdit8(m_to), Edit4(m_box), SpeedButton23(m_picker),
      BitBtn4(m_queryButton), RadioButton5(m_summaryRadio), RadioButton6(m_flowRadio), PageControl2(m_pages),
      TabSheet7(m_summaryPage), TabSheet8(m_flowPage), DBGrid7(m_summaryGrid), DBGrid8(m_flowGrid),
      wlzwkhgjcxForm(static_cast<TwlzwkhgjcxForm*>(&advancedQuery())) {}

// Both return prints share kReturnsPrint, so a change to its titles or partner column is made in
// one place.
void CustomerReturnsTab::printSummary(const db::Dataset& rows, const reference::ReportRange& range) {
    accounts::PrintReturnsSummary(kReturnsPrint, rows, range);
}

void CustomerReturnsTab::printFlow(const db::Dataset& rows, const reference::ReportRange& range) {
    accounts::PrintReturnsDetail(kReturnsPrint, rows, range);
}

CustomerStatementTab::CustomerStatementTab(QWidget* parent)
    : StatementTab(statementKind(), parent), ADODS_khzw(statement()), SpeedButton15(m_printButton),
      SpeedButton17(m_exitButton), DateEdit5(m_from), DateEdit6(m_to), Edit3(m_box), SpeedButton18(m_picker),
      BitBtn3(m_queryButton), DBGrid6(m_grid) {}

// The range passed in is the one the statement was last built for, or the opening range before any
// query.
void CustomerStatementTab::printStatement(const db::Dataset& rows, const reference::ReportRange& range) {
    TkhcwreportForm r;
    r.preview(rows, &range);
}

} // namespace kelb
