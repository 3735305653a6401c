// The catalogue of guarded functions: names and groups in order, and the wording of the refusals.
#include "schema/catalogue.h"

#include <QSet>
#include <gtest/gtest.h>

namespace schema = kelb::schema;

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Walks the catalogue of guarded functions in step with a hand-written copy and compares name,
// group and refusal at each position, then checks the lookup by name. The expected refusal is put
// together from a pronoun chosen by outpatientSide, the function name and an optional extra word,
// so the copy holds no complete sentences.
struct Expected {
    const char* name;
    const char* group;
    const char* extraWord; // the word some refusals add after the function name
};

// The order counts: entry i is compared with catalogue entry i, so a new function must be inserted
// here at the same position.
const Expected kCatalogue[] = {
    {"挂号收费", "门诊管理", "操作"},     {"明细划价收费", "门诊管理", ""},
    {"收费查询", "查询统计", ""},         {"明细划价收费查询", "查询统计", ""},
    {"工作量统计", "查询统计", ""},       {"医疗费按医师统计", "查询统计", ""},
    {"医疗费按项目统计", "查询统计", ""}, {"药品进货入库", "药房管理", ""},
    {"药品进货退货", "药房管理", ""},     {"药品批发零售", "药房管理", ""},
    {"药品顾客退货", "药房管理", ""},     {"采购单据查询", "药房管理", ""},
    {"销售单据查询", "药房管理", ""},     {"药品库存查询", "药房管理", ""},
    {"药品报损报溢", "药房管理", ""},     {"药品库存调拨", "药房管理", ""},
    {"药品库存盘点", "药房管理", ""},     {"药品库存报警", "药房管理", "操作"},
    {"药品过期查询", "药房管理", ""},     {"科室医师设置", "基本信息", ""},
    {"挂号收费项目设置", "基本信息", ""}, {"药品信息设置", "基本信息", ""},
    {"仓库设置", "基本信息", ""},         {"供货商设置", "基本信息", ""},
    {"客户设置", "基本信息", ""},         {"员工设置", "基本信息", ""},
    {"操作权限", "系统维护", "设置"},     {"数据备份", "系统维护", ""},
    {"数据恢复", "系统维护", ""},         {"数据压缩", "系统维护", ""},
    {"数据清理", "系统维护", ""},
};

// The outpatient side addresses the operator with 你, everything else with 您.
bool outpatientSide(const QString& name) {
    // The names are listed because the group cannot decide: 科室医师设置 and 仓库设置 share the group 基本信息
    // but use different pronouns.
    static const QSet<QString> names = {"挂号收费",         "明细划价收费", "收费查询",
                                        "明细划价收费查询", "工作量统计",   "医疗费按医师统计",
                                        "医疗费按项目统计", "科室医师设置", "挂号收费项目设置"};
    return names.contains(name);
}

} // namespace

TEST(GuardedFunctions, CatalogueOrderNamesGroupsAndRefusals) {
    const auto& all = schema::guardedFunctions();
    // Fatal on a mismatch, since the loop would otherwise index past the end of the shorter table.
    ASSERT_EQ(all.size(), std::size(kCatalogue));
    for (size_t i = 0; i < all.size(); ++i) {
        const QString name = QString::fromUtf8(kCatalogue[i].name);
        EXPECT_EQ(all[i].name, name) << "position " << i;
        EXPECT_EQ(all[i].group, QString::fromUtf8(kCatalogue[i].group)) << kCatalogue[i].name;
        // For 药品库存报警 with the extra word 操作 this gives 对不起，您无权进行药品库存报警操作！; an empty extra word
        // leaves just the name before the exclamation mark.
        const QString expected =
            QStringLiteral("对不起，%1无权进行%2%3！")
                .arg(outpatientSide(name) ? "你" : "您", name, QString::fromUtf8(kCatalogue[i].extraWord));
        EXPECT_EQ(all[i].refusal, expected) << kCatalogue[i].name;
    }
}

TEST(GuardedFunctions, FindByExactName) {
    const schema::GuardedFunction* f = schema::findGuardedFunction("药品批发零售");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->refusal, "对不起，您无权进行药品批发零售！");
    // Compares addresses, so the lookup must point into the catalogue itself and not at a copy;
    // index 9 is the tenth entry.
    EXPECT_EQ(f, &schema::guardedFunctions()[9]);
    EXPECT_EQ(schema::findGuardedFunction("版权信息"), nullptr) << "the about box is open to everyone";
    // The beginning of a valid name is not enough, and the empty string below finds nothing
    // either.
    EXPECT_EQ(schema::findGuardedFunction("药品批发"), nullptr);
    EXPECT_EQ(schema::findGuardedFunction(""), nullptr);
}
