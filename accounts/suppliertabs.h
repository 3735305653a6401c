#pragma once
// The analysis tabs of the supplier account window: what suppliers delivered ("供货商供货情况表"), what was
// returned to them ("供货商退货情况表") and the statement per supplier ("供货商帐务").
#include "accounts/analysistabs.h"
#include "accounts/wlzwghsgjcx.h"

namespace kelb {

// TabSheet2 (the tab and inner page names mirror the customer window's): the lines of audited purchases and
// purchase returns per goods item and supplier (DBGrid3) or line by line (DBGrid4).
class SupplierSupplyTab : public accounts::GoodsAnalysisTab {
    Q_OBJECT
public:
    explicit SupplierSupplyTab(QWidget* parent = nullptr);

    db::Dataset& ADOQ_ghsghhz; // the summary
    db::Dataset& ADOQ_ghsghmx; // the flow

    QToolButton* SpeedButton10; // 高级查询
    QToolButton* SpeedButton11; // 打印
    QToolButton* SpeedButton13; // 退出
    ui::DateEdit* DateEdit3;
    ui::DateEdit* DateEdit4;
    QLineEdit* Edit2;
    QPushButton* SpeedButton14; // the supplier picker (PickTarget 5)
    QPushButton* BitBtn2;       // 查询
    QRadioButton* RadioButton1; // 汇总表
    QRadioButton* RadioButton2; // 流水表
    QStackedWidget* PageControl3;
    QWidget* TabSheet4;
    QWidget* TabSheet6;
    ui::DataGrid* DBGrid3;
    ui::DataGrid* DBGrid4;
    TwlzwghsgjcxForm* wlzwghsgjcxForm; // its advanced query (OpenMode 1)

protected:
    void printSummary(const db::Dataset& rows, const reference::ReportRange& range) override;
    void printFlow(const db::Dataset& rows, const reference::ReportRange& range) override;
};

// TabSheet5: the lines of purchase returns, whatever their state, per goods item and supplier (DBGrid5) or
// line by line (DBGrid6).
class SupplierReturnsTab : public accounts::GoodsAnalysisTab {
    Q_OBJECT
public:
    explicit SupplierReturnsTab(QWidget* parent = nullptr);

    db::Dataset& ADOQ_ghsthhz;
    db::Dataset& ADOQ_ghsthmx;

    QToolButton* SpeedButton15; // 高级查询
    QToolButton* SpeedButton16; // 打印
    QToolButton* SpeedButton18; // 退出
    ui::DateEdit* DateEdit5;
    ui::DateEdit* DateEdit6;
    QLineEdit* Edit3;
    QPushButton* SpeedButton19; // the supplier picker (PickTarget 6)
    QPushButton* BitBtn3;       // 查询
    QRadioButton* RadioButton3; // 汇总表
    QRadioButton* RadioButton4; // 流水表
    QStackedWidget* PageControl2;
    QWidget* TabSheet7;
    QWidget* TabSheet8;
    ui::DataGrid* DBGrid5;
    ui::DataGrid* DBGrid6;
    TwlzwghsgjcxForm* wlzwghsgjcxForm; // its advanced query (OpenMode 2)

protected:
    void printSummary(const db::Dataset& rows, const reference::ReportRange& range) override;
    void printFlow(const db::Dataset& rows, const reference::ReportRange& range) override;
};

// TabSheet3: the statement per supplier (供货商帐务) of a range (DBGrid7).
class SupplierStatementTab : public accounts::StatementTab {
    Q_OBJECT
public:
    explicit SupplierStatementTab(QWidget* parent = nullptr);

    db::Dataset& ADODS_ghszw;

    QToolButton* SpeedButton20; // 打印
    QToolButton* SpeedButton22; // 退出
    ui::DateEdit* DateEdit7;
    ui::DateEdit* DateEdit8;
    QLineEdit* Edit4;
    QPushButton* SpeedButton24; // the supplier picker (PickTarget 7)
    QPushButton* BitBtn4;       // 查询
    ui::DataGrid* DBGrid7;

protected:
    void printStatement(const db::Dataset& rows, const reference::ReportRange& range) override;
};

} // namespace kelb
