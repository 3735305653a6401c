// The stock documents without windows: numbering, the transfer and loss/surplus saves with their postings,
// and what a failed save leaves behind.
#include "documents/documents.h"
#include "inventory/stockdocs.h"
#include "tests/inventory/fixture.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using inventory::LossKind;

namespace {

// Drives the two saves the way the program does: lines go into a work table, 临时借货单 for transfers
// or 临时报损单 for losses and surpluses, and only the header is passed to the save. A successful save
// numbers the document, stores header and lines, posts the quantities to batch, warehouse and
// goods stock, and empties its work table. A test that saves twice therefore has to enter lines
// again, unless the first save was refused.
class StockDocuments : public ShellTest {
protected:
    void SetUp() override {
        db.addWarehouse("西药库");
        db.addWarehouse("门诊药房");
    }
    // Lines are numbered by the row count plus one, so they run 1, 2, 3 in the order entered. That
    // holds as long as rows are removed from the end only, as the refused-transfer test does
    // before it adds its replacement line.
    void transferLine(const QString& code, const QString& batch, const QString& expiry, double quantity) {
        const int n = db.count("临时借货单");
        db.insert("临时借货单", {{"序号", n + 1},
                                 {"商品名称", "药品" + code},
                                 {"单位", "盒"},
                                 {"规格型号", "10片"},
                                 {"数量", quantity},
                                 {"产品批号", batch},
                                 {"有效期至", expiry},
                                 {"商品编号", code}});
    }
    // Serves losses and surpluses alike: the quantity is positive in both, and the LossKind given
    // to the save decides whether it is taken from the stock or added to it.
    void lossLine(const QString& code, const QString& batch, const QString& expiry, double quantity,
                  const QString& remark = {}) {
        const int n = db.count("临时报损单");
        db.insert("临时报损单", {{"序号", n + 1},
                                 {"商品名称", "药品" + code},
                                 {"单位", "盒"},
                                 {"规格型号", "10片"},
                                 {"数量", quantity},
                                 {"产品批号", batch},
                                 {"有效期至", expiry},
                                 {"备注", remark},
                                 {"商品编号", code}});
    }
    // The out warehouse comes first and the in warehouse second. The remark is composed here from
    // the same two names, so a test that changes a warehouse afterwards still carries the old
    // route in its remark.
    inventory::TransferHeader transfer(const QDate& date, const QString& remark = {}) {
        return {date,   "西药库",   "门诊药房",
                "张三", "超级用户", inventory::transferRemark("西药库", "门诊药房", remark)};
    }
    // The last field is the remark of the whole document and is stored in its header; the remarks
    // given to lossLine stay with their lines.
    inventory::LossHeader loss(const QDate& date) { return {date, "西药库", "李四", "超级用户", "过期"}; }
};

TEST_F(StockDocuments, ATransferMovesItsBatchIntoTheInWarehouseAndKeepsTheGoodsTotal) {
    stock(db, "0001", "西药库", "B1", "2026-05", 30);
    stock(db, "0001", "门诊药房", "B0", "2025-12", 4);
    transferLine("0001", "B1", "2026-05", 10);

    // The blanks around the remark are deliberate: the stored header below has it trimmed, with a
    // single blank after the parenthesis.
    const QString number = inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10), "  补货 "));

    // The number is the prefix DB, the document date as yymmdd and a four-digit sequence: 10 May
    // 2024 gives 240510, then 0001.
    EXPECT_EQ(number, "DB2405100001");
    // The 10 leave 30 - 10 = 20 in the out warehouse and make 4 + 10 = 14 in the in warehouse, so
    // the goods total stays at 30 + 4 = 34.
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "20");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "门诊药房")), "14");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "20");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "门诊药房")), "10"); // a new batch row in the in warehouse
    // The batch row made in the in warehouse carries the expiry and name of the line, and its
    // purchase date is the date of the transfer.
    EXPECT_EQ(
        db.scalar("select [有效期至]||'/'||[进货日期]||'/'||[商品名称] from [批号库存] where [产品批号]='B1' "
                  "and [仓库名称]='门诊药房'")
            .toString(),
        "2026-05/2024-05-10/药品0001");
    EXPECT_EQ(dec(batchStock(db, "0001", "B0", "门诊药房")), "4");
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "34");
    EXPECT_EQ(
        db.scalar("select "
                  "[调出仓库]||'|'||[调入仓库]||'|'||[调拨日期]||'|'||[经办人]||'|'||[操作员]||'|'||[备注] "
                  "from [调拨单] where [调拨单号]='DB2405100001'")
            .toString(),
        "西药库|门诊药房|2024-05-10|张三|超级用户|(\"西药库\"调入\"门诊药房\") 补货");
    // The quantity reads 10.0 because SQLite joins a real number to text with its decimal point,
    // while dec() gives the same kind of value as 10. No where clause is needed, as only one line
    // has been saved.
    EXPECT_EQ(
        db.scalar(
              "select [调拨日期]||'|'||[商品编号]||'|'||[商品名称]||'|'||[数量]||'|'||[单位]||'|'||[规格型号]"
              "||'|'||[产品批号]||'|'||[有效期至] from [调拨单明细]")
            .toString(),
        "2024-05-10|0001|药品0001|10.0|盒|10片|B1|2026-05");
    // The work table has to be empty after a save, or the next save would post the same lines
    // again.
    EXPECT_EQ(db.count("临时借货单"), 0);
}

// The steps build on each other: the stock and the numbers left by one save are the starting point
// of the next.
TEST_F(StockDocuments, TransferEdgeCases) {
    stock(db, "0001", "西药库", "B1", "2026-05", 30);
    // A missing in-warehouse row is made with opening stock 0 and price 0.
    transferLine("0001", "B1", "2026-05", 5);
    transferLine("0001", "B1", "2026-05", 7); // both lines of one batch move
    inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10)));
    EXPECT_EQ(
        db.scalar("select [期初库存]||'/'||[数量]||'/'||[单价] from [商品库存] where [收货仓库]='门诊药房'")
            .toString(),
        "0.0/12.0/0.0");
    // Both lines count against the batch: 30 - 5 - 7 = 18.
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "18");
    // An empty remark still ends with the blank after the parenthesis.
    EXPECT_EQ(db.scalar("select [备注] from [调拨单]").toString(), "(\"西药库\"调入\"门诊药房\") ");

    // Out and in warehouse the same: the stock stays. The next number of that day follows.
    transferLine("0001", "B1", "2026-05", 3);
    inventory::TransferHeader same = transfer(QDate(2024, 5, 10));
    same.inWarehouse = "西药库";
    // A transfer within one warehouse is still a full document and uses up a number, although its
    // two postings cancel out.
    EXPECT_EQ(inventory::SaveTransfer(db.conn(), same), "DB2405100002");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "18");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "18");
    // Another day starts at 0001.
    transferLine("0001", "B1", "2026-05", 1);
    // The sequence follows the date in the header, not the order of saving: an earlier day saved
    // later has its own 0001. This last line moves 1 more, leaving 17 and 13, so the total is
    // still 30.
    EXPECT_EQ(inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 9))), "DB2405090001");
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "30");
}

// The price 0.125 is exact in binary, so each amount is a true half cent: 0.125 becomes 0.12,
// 0.375 becomes 0.38 and 0.625 becomes 0.62. Rounding halves up would give 0.13 and 0.63 for the
// first and last.
TEST_F(StockDocuments, LossLinesAreValuedAtTheCostPriceToCentsHalvesToEven) {
    stock(db, "0001", "西药库", "B1", "2026-05", 20, 0.125);
    lossLine("0001", "B1", "2026-05", 1, "破损");
    lossLine("0001", "B1", "2026-05", 3);
    lossLine("0001", "B1", "2026-05", 5);

    EXPECT_EQ(inventory::SaveLossDocument(db.conn(), LossKind::Loss, loss(QDate(2024, 5, 10))),
              "BS2405100001");

    // Ordering by 编号 gives the lines in the order they were entered, which the expected list
    // relies on.
    db::Statement st(
        db.conn(),
        "select [单价],[数量],[总金额],[备注],[报损日期],[报损单号] from [报损单明细] order by [编号]");
    const QStringList expected[] = {
        {"0.125", "1", "0.12", "破损"}, {"0.125", "3", "0.38", ""}, {"0.125", "5", "0.62", ""}};
    for (const QStringList& e : expected) {
        // The assertion stops the test when a row is missing, before any column of it is read.
        ASSERT_TRUE(st.next());
        EXPECT_EQ(QStringList({dec(st.value(0)), dec(st.value(1)), dec(st.value(2)), st.value(3).toString()}),
                  e);
        EXPECT_EQ(st.value(4).toString(), "2024-05-10");
        EXPECT_EQ(st.value(5).toString(), "BS2405100001");
    }
    EXPECT_FALSE(st.next());
    // The three lines take 1 + 3 + 5 = 9 from the 20, and goods, warehouse and batch stock must
    // all agree on the remaining 11.
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "11");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "11");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "11");
    EXPECT_EQ(
        db.scalar(
              "select [报损日期]||'|'||[仓库名称]||'|'||[经办人]||'|'||[操作员]||'|'||[备注] from [报损单]")
            .toString(),
        "2024-05-10|西药库|李四|超级用户|过期");
    EXPECT_EQ(db.count("临时报损单"), 0);
    EXPECT_EQ(db.count("报溢单"), 0);
}

TEST_F(StockDocuments, ASurplusRaisesTheStockAndNumbersApartFromLosses) {
    stock(db, "0001", "西药库", "B1", "2026-05", 2, 0.125);
    // Known in the goods master with a cost price, but without stock anywhere, so the surplus has
    // to create its warehouse and batch rows.
    db.addGoods("0002", "未入库药", {{"成本价", 1.5}});
    lossLine("0001", "B1", "2026-05", 3);
    lossLine("0002", "N1", "2027-01", 4); // neither warehouse nor batch row yet
    lossLine("9999", "X1", "2027-01", 2); // not in the goods master

    EXPECT_EQ(inventory::SaveLossDocument(db.conn(), LossKind::Surplus, loss(QDate(2024, 5, 10))),
              "BY2405100001");

    EXPECT_EQ(dec(goodsTotal(db, "0001")), "5");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "5");
    EXPECT_EQ(dec(goodsTotal(db, "0002")), "4");
    // The new warehouse row takes the goods' cost price 1.5, unlike the row a transfer creates,
    // which is priced 0. Opening stock stays 0, since the 4 come from the document.
    EXPECT_EQ(db.scalar("select [期初库存]||'/'||[数量]||'/'||[单价] from [商品库存] where [商品编号]='0002'")
                  .toString(),
              "0.0/4.0/1.5");
    EXPECT_EQ(
        db.scalar("select [进货日期]||'/'||[有效期至] from [批号库存] where [商品编号]='0002'").toString(),
        "2024-05-10/2027-01");
    // Without a goods master entry there is no cost price, so the line is stored with price and
    // amount 0 instead of stopping the save.
    EXPECT_EQ(db.scalar("select [单价]||'/'||[总金额] from [报溢单明细] where [商品编号]='9999'").toString(),
              "0.0/0.0");
    EXPECT_EQ(db.scalar("select [总金额] from [报溢单明细] where [商品编号]='0002'").toDouble(), 6.0);
    // Invalid rather than 0: storing the line does not bring a goods total for 9999 into being.
    EXPECT_FALSE(goodsTotal(db, "9999").isValid());

    // A loss of the same date starts its own sequence, and may take the stock below zero.
    lossLine("0001", "B1", "2026-05", 8);
    EXPECT_EQ(inventory::SaveLossDocument(db.conn(), LossKind::Loss, loss(QDate(2024, 5, 10))),
              "BS2405100001");
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "-3");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "-3");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "-3");
}

TEST_F(StockDocuments, AFailedSaveWritesNothingAndKeepsTheWorkTable) {
    stock(db, "0001", "西药库", "B1", "2026-05", 30, 2);
    stock(db, "0002", "西药库", "B2", "2026-05", 30, 2);
    // The second line's posting fails part-way.
    db.conn().exec("create trigger fail before insert on [调拨单明细] when new.[商品编号]='0002' "
                   "begin select raise(abort, 'disk gone'); end");
    // The loss fails at the batch update of 0002 instead of at a line insert, so the two saves
    // break at different points of their work.
    db.conn().exec("create trigger failLoss before update on [批号库存] when new.[商品编号]='0002' "
                   "begin select raise(abort, 'disk gone'); end");
    transferLine("0001", "B1", "2026-05", 10);
    transferLine("0002", "B2", "2026-05", 10);
    lossLine("0001", "B1", "2026-05", 1);
    lossLine("0002", "B2", "2026-05", 1);

    // The checks after both failed saves look at the same tables, so a leftover of either one
    // would show.
    EXPECT_THROW(inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10))), db::DbError);
    EXPECT_THROW(inventory::SaveLossDocument(db.conn(), LossKind::Loss, loss(QDate(2024, 5, 10))),
                 db::DbError);

    for (const char* table : {"调拨单", "调拨单明细", "报损单", "报损单明细"})
        EXPECT_EQ(db.count(table), 0) << table;
    EXPECT_EQ(db.count("临时借货单"), 2);
    EXPECT_EQ(db.count("临时报损单"), 2);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "30");
    // The first line's goods were sound, yet no batch row may remain in the in warehouse: the
    // document is saved as a whole or not at all.
    EXPECT_FALSE(batchStock(db, "0001", "B1", "门诊药房").isValid());
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "30");

    // Once the fault is gone the same work table is saved once, under the first number.
    db.conn().exec("drop trigger fail");
    // The transfer needs this trigger gone too, because it also takes 0002 from its batch row.
    db.conn().exec("drop trigger failLoss");
    // The failed attempt used up no number, so the sequence still begins at 0001.
    EXPECT_EQ(inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10))), "DB2405100001");
    EXPECT_EQ(db.count("调拨单"), 1);
}

// The transfer line dialog's batch rule holds at the save, on the stock as it then is: another program took
// from the batch after the lines were entered.
TEST_F(StockDocuments, ATransferBeyondWhatTheBatchHoldsAtTheSaveIsRefused) {
    stock(db, "0001", "西药库", "B1", "2026-05", 30);
    stock(db, "0002", "西药库", "C1", "2027-01", 5);
    // Takes exactly the 5 its batch holds, so this line alone would pass; its unchanged stock at
    // the end shows that the refusal covers the whole document.
    transferLine("0002", "C1", "2027-01", 5);
    transferLine("0001", "B1", "2026-05", 6);
    transferLine("0001", "B1", "2026-05", 4);
    RaceAgainst(
        db,
        [](db::Connection& other) {
            // Leaves 30 - 21 = 9. Each line of B1, 6 and 4, would fit by itself, but their sum of
            // 10 does not, so the save must add up the lines of a batch before comparing.
            other.exec("update [批号库存] set [库存数量]=[库存数量]-21 where [商品编号]='0001' and "
                       "[仓库名称]='西药库'");
        },
        [&] {
            try {
                inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10)));
                // Without this the test would pass silently if the save threw nothing.
                ADD_FAILURE() << "transferred beyond the batch";
            } catch (const documents::DocumentRefused& e) {
                EXPECT_EQ(e.text(),
                          "库存数量小于库存调拨数量，不允许调拨！\r商品编号：0001\r商品名称：药品0001\r"
                          "产品批号：B1\r批次库存：9\r调拨数量：10");
                EXPECT_EQ(e.line(), 2);
            }
        });
    EXPECT_EQ(db.count("调拨单"), 0);
    EXPECT_EQ(db.count("调拨单明细"), 0);
    EXPECT_EQ(db.count("临时借货单"), 3);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "9");
    EXPECT_EQ(dec(batchStock(db, "0002", "C1", "西药库")), "5");

    // Exactly what the batch holds passes.
    db.conn().exec("delete from [临时借货单] where [序号]=3");
    // With 3 in place of the removed 4 the batch gives 6 + 3 = 9, all that it holds.
    transferLine("0001", "B1", "2026-05", 3);
    EXPECT_EQ(inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10))), "DB2405100001");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "0");
}

// A loss has no stock limit: it may take a batch below zero.
TEST_F(StockDocuments, ALossBeyondTheBatchIsSaved) {
    stock(db, "0001", "西药库", "B1", "2026-05", 3);
    lossLine("0001", "B1", "2026-05", 5);
    EXPECT_EQ(inventory::SaveLossDocument(db.conn(), LossKind::Loss, loss(QDate(2024, 5, 10))),
              "BS2405100001");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "-2");
}

TEST_F(StockDocuments, TheTenThousandthNumberOfADayIsRefused) {
    stock(db, "0001", "西药库", "B1", "2026-05", 30);
    // The next number is worked out from the stored documents, so one header ending in 9999 is
    // enough to use up the day for its series.
    db.insert("调拨单", {{"调拨单号", "DB2405109999"}, {"调拨日期", "2024-05-10"}});
    db.insert("报溢单", {{"报溢单号", "BY2405109999"}, {"报溢日期", "2024-05-10"}});
    transferLine("0001", "B1", "2026-05", 1);
    lossLine("0001", "B1", "2026-05", 1);

    // Asking for a number gives an empty result when the day is full, while the saves turn the
    // same case into an exception.
    EXPECT_FALSE(reference::NextDocumentNumber(db.conn(), inventory::transferSeries(), QDate(2024, 5, 10)));
    try {
        inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 10)));
        ADD_FAILURE() << "saved past 9999";
    } catch (const reference::NumberRefused& e) {
        EXPECT_TRUE(e.message().contains("9999")) << e.message().toStdString();
    }
    EXPECT_THROW(inventory::SaveLossDocument(db.conn(), LossKind::Surplus, loss(QDate(2024, 5, 10))),
                 reference::NumberRefused);
    // The one header is the row inserted above; the refused save added none and kept its line.
    EXPECT_EQ(db.count("调拨单"), 1);
    EXPECT_EQ(db.count("临时借货单"), 1);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "30");
    // The loss series of that day and the next day are untouched.
    EXPECT_EQ(inventory::SaveLossDocument(db.conn(), LossKind::Loss, loss(QDate(2024, 5, 10))),
              "BS2405100001");
    // The refusals left both work tables filled, so the loss before and this transfer save the
    // lines entered at the start.
    EXPECT_EQ(inventory::SaveTransfer(db.conn(), transfer(QDate(2024, 5, 11))), "DB2405110001");
}

} // namespace
