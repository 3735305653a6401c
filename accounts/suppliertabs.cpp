/*
 * Describes the three analysis tabs of the supplier window as data and leaves their widgets,
 * queries and switching to the shared base tabs. Each kind function lists object names, SQL and
 * column widths, and the tab's constructor passes the result to its base, then binds its own
 * references and pointers to what the base has built. When the user prints, the base's virtual
 * calls arrive here with the rows and the range, and each override previews them on a new report
 * form.
 */
#include "accounts/suppliertabs.h"

#include "accounts/ghscwreport.h"
#include "accounts/returnsprint.h"
#include "platform/ui/dateedit.h"
#include "purchasing/cgjhhzreport.h"
#include "purchasing/cgjhmxreport.h"

namespace kelb {

using accounts::GoodsLinesFrom;
using accounts::GoodsSummarySql;
using accounts::kLinesNewestFirst;
using documents::NumberedWidths;

namespace {

// Fifteen widths shared by both flow grids, so the two flow queries must keep the same number and
// order of columns: the 14th, 120, is 供货商名称 and the 15th, 150, is 备注.
const accounts::GridWidths kLineWidths =
    NumberedWidths({80, 70, 80, 120, 50, 50, 60, 50, 70, 60, 60, 60, 60, 120, 150});

// The object names go by position and must agree with the aliases bound in the constructor: the
// ninth, BitBtn2, is the query button. The 5 is the PickTarget and the 1 the OpenMode of the
// advanced query. The line source is built once and used by both queries, so that summary and flow
// cover the same documents; true limits it to audited ones.
accounts::GoodsPageKind supplyKind() {
    const QString purchases = GoodsLinesFrom({"采购进货", "采购退货"}, true);
    return {{"TabSheet2", "SpeedButton10", "SpeedButton11", "SpeedButton13", "DateEdit3", "DateEdit4",
             "Edit2", "SpeedButton14", "BitBtn2", "RadioButton1", "RadioButton2", "PageControl3", "TabSheet4",
             "TabSheet6", "DBGrid3", "DBGrid4"},
            "供货商供货情况表",
            reference::PartyKind::Supplier,
            5,
            1,
            "供货情况高级查询",
            {"ADOQ_ghsghhz", GoodsSummarySql(purchases, "供货商", "数量", "总金额", false),
             NumberedWidths({80, 120, 60, 60, 70, 70, 80, 120, 160})},
            {"ADOQ_ghsghmx",
             "select d.[单据号],h.[开单日期],d.[商品编号],d.[商品名称],d.[单价],d.[数量],d.[总金额],d.[单位],"
             "d.[规格型号],d.[产品批号],d.[有效期至],h.[仓库名称] as [仓库],h.[经办人],h.[客户名称] as "
             "[供货商名称],"
             "h.[备注] " +
                 purchases + kLinesNewestFirst,
             kLineWidths},
            {},
            "供货商",
            "供货商名称"};
}

// Takes purchase returns in whatever state, hence the false. Returned goods are stored as negative
// lines, so the flow query subtracts them from 0 and a quantity of -3 shows as 3. The partner's
// name is read from 客户名称, which document heads use for suppliers too.
accounts::GoodsPageKind returnsKind() {
    const QString returns = GoodsLinesFrom({"采购退货"}, false);
    return {
        {"TabSheet5", "SpeedButton15", "SpeedButton16", "SpeedButton18", "DateEdit5", "DateEdit6", "Edit3",
         "SpeedButton19", "BitBtn3", "RadioButton3", "RadioButton4", "PageControl2", "TabSheet7", "TabSheet8",
         "DBGrid5", "DBGrid6"},
        "供货商退货情况表",
        reference::PartyKind::Supplier,
        6,
        2,
        "退货情况高级查询",
        {"ADOQ_ghsthhz", GoodsSummarySql(returns, "供货商", "退货数量", "退货总金额", true),
         NumberedWidths({80, 120, 60, 70, 80, 70, 80, 110, 150})},
        {"ADOQ_ghsthmx",
         "select d.[单据号],h.[开单日期] as [退货日期],d.[商品编号],d.[商品名称],d.[单价] as [退货单价],"
         "0-d.[数量] as [退货数量],0-d.[总金额] as [总金额],d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],"
         "h.[仓库名称] as [仓库],h.[经办人],h.[客户名称] as [供货商名称],h.[备注] " +
             returns + kLinesNewestFirst,
         kLineWidths},
        {},
        "供货商",
        "供货商名称"};
}

// The query only reads the work table that BuildAccountStatement fills; its seven widths match
// that table's seven columns, the name first.
accounts::StatementPageKind statementKind() {
    return {
        {"TabSheet3", "SpeedButton20", "SpeedButton22", "DateEdit7", "DateEdit8", "Edit4", "SpeedButton24",
         "BitBtn4", "DBGrid7"},
        "供货商帐务",
        reference::PartyKind::Supplier,
        documents::PartnerSide::Supplier,
        7,
        "全部供货商",
        {"ADODS_ghszw", "select * from [供货商帐务]", NumberedWidths({130, 100, 100, 100, 100, 100, 100})}};
}

const accounts::ReturnsPrint kReturnsPrint{"供货商退货汇总表", "供货商退货明细表", "供货商名称"};

} // namespace

// The base is constructed before these members, so its widgets and datasets exist when they are
// bound. The cast is unchecked and holds only because the same type is created in the base call;
// change both together.
SupplierSupplyTab::SupplierSupplyTab(QWidget* parent)
    : GoodsAnalysisTab(supplyKind(), new TwlzwghsgjcxForm, parent), ADOQ_ghsghhz(summary()),
      ADOQ_ghsghmx(flow()), SpeedButton10(m_advancedButton), SpeedButton11(m_printButton),
      SpeedButton13(m_exitButton), DateEdit3(m_from), DateEdit4(m_to), Edit2(m_box), SpeedButton14(m_picker),
      BitBtn2(m_queryButton), RadioButton1(m_summaryRadio), RadioButton2(m_flowRadio), PageControl3(m_pages),
      TabSheet4(m_summaryPage), TabSheet6(m_flowPage), DBGrid3(m_summaryGrid), DBGrid4(m_flowGrid),
      wlzwghsgjcxForm(static_cast<TwlzwghsgjcxForm*>(&advancedQuery())) {}

void SupplierSupplyTab::printSummary(const db::Dataset& rows, const reference::ReportRange& range) {
    TcgjhhzreportForm r;
    r.QuickRep1.element("QRLabel1").text = "供货商供货汇总表";
    r.preview(rows, &range);
}

// Borrows the purchase detail report and changes its titles for this form only.
void SupplierSupplyTab::printFlow(const db::Dataset& rows, const reference::ReportRange& range) {
    TcgjhmxreportForm r;
    r.QuickRep1.element("QRLabel1").text = "供货商供货明细表";
    r.QuickRep1.element("QRLabel5").text = " 单据号";
    // The flow query returns the date under this name, without an alias.
    r.setFields({"开单日期"});
    r.preview(rows, &range);
}

SupplierReturnsTab::SupplierReturnsTab(QWidget* parent)
    : GoodsAnalysisTab(returnsKind(), new TwlzwghsgjcxForm, parent), ADOQ_ghsthhz(summary()),
      ADOQ_ghsthmx(flow()), SpeedButton15(m_advancedButton), SpeedButton16(m_printButton),
      SpeedButton18(m_exitButton), DateEdit5(m_from), DateEdit6(m_to), Edit3(m_box), SpeedButton19(m_picker),
      BitBtn3(m_queryButton), RadioButton3(m_summaryRadio), RadioButton4(m_flowRadio), PageControl2(m_pages),
      TabSheet7(m_summaryPage), TabSheet8(m_flowPage), DBGrid5(m_summaryGrid), DBGrid6(m_flowGrid),
      wlzwghsgjcxForm(static_cast<TwlzwghsgjcxForm*>(&advancedQuery())) {}

void SupplierReturnsTab::printSummary(const db::Dataset& rows, const reference::ReportRange& range) {
    accounts::PrintReturnsSummary(kReturnsPrint, rows, range);
}

void SupplierReturnsTab::printFlow(const db::Dataset& rows, const reference::ReportRange& range) {
    accounts::PrintReturnsDetail(kReturnsPrint, rows, range);
}

SupplierStatementTab::SupplierStatementTab(QWidget* parent)
    : StatementTab(statementKind(), parent), ADODS_ghszw(statement()), SpeedButton20(m_printButton),
      SpeedButton22(m_exitButton), DateEdit7(m_from), DateEdit8(m_to), Edit4(m_box), SpeedButton24(m_picker),
      BitBtn4(m_queryButton), DBGrid7(m_grid) {}

void SupplierStatementTab::printStatement(const db::Dataset& rows, const reference::ReportRange& range) {
    TghscwreportForm r;
    r.preview(rows, &range);
}

} // namespace kelb
