#pragma once
// The data module: the one connection `mainADOC` and the shared datasets every window reads and writes
// through. One instance lives for the whole run (kelbDM()).
#include "platform/db/dataset.h"

namespace kelb {

class TkelbDMForm {
public:
    TkelbDMForm();
    ~TkelbDMForm();
    TkelbDMForm(const TkelbDMForm&) = delete;
    TkelbDMForm& operator=(const TkelbDMForm&) = delete;

    // Opens data/kelb.vqd below the program's folder with the installation's key. Throws db::DbError with the
    // engine's text when the file is missing or the key is wrong, and installationDatabaseKey()'s when the
    // settings hold no key.
    void openDatabase();
    // Closes every dataset and the connection.
    void closeDatabase();

    // ADOQ_spbhxx opened on the goods item of that code; null (the dataset closed) when there is none.
    db::Dataset* goodsRow(const QString& code);

    db::Connection mainADOC;

    // Scratch datasets: each user sets the SQL text before use.
    db::Dataset ADOQ_change{mainADOC, "ADOQ_change"};
    db::Dataset ADODS_list{mainADOC, "ADODS_list"};

    // Operators and rights.
    db::Dataset ADOQ_findgzqx{mainADOC, "ADOQ_findgzqx",
                              "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc"};
    db::Dataset ADODS_gzqx{mainADOC, "ADODS_gzqx", "select * from [操作权限集合表]"};
    db::Dataset ADOQ_findsamery{mainADOC, "ADOQ_findsamery", "select * from [操作人员] where [操作人员]=:czry"};
    // Both in table order (rowid): the unique and lookup indexes would otherwise order them by name.
    db::Dataset ADODS_gzry{mainADOC, "ADODS_gzry",
                           "select [操作人员] from [操作人员] where [操作人员]<>'超级用户' order by rowid"};
    // Rights of one operator; batch mode: toggles stay in the client copy until updateBatch().
    db::Dataset ADOQ_czqx{mainADOC, "ADOQ_czqx",
                          "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] "
                          "where [操作人员]=:czry order by rowid"};

    // Stock and expiry.
    db::Dataset ADODS_listphkc{mainADOC, "ADODS_listphkc", "select * from [批号库存]"};
    db::Dataset ADOQ_spbhxx{mainADOC, "ADOQ_spbhxx", "select * from [商品信息] where [商品编号]=:spbh"};
    db::Dataset ADODS_ypgqcx{mainADOC, "ADODS_ypgqcx", "select * from [药品过期查询] order by [商品编号],[有效期至]"};

    // Goods, categories, pick lists and sale prices.
    db::Dataset ADODS_spxx{mainADOC, "ADODS_spxx", "select * from [商品信息] order by [商品编号]"};
    db::Dataset ADODS_splx{mainADOC, "ADODS_splx", "select * from [商品类型]"};
    db::Dataset ADODS_splxmaxid{mainADOC, "ADODS_splxmaxid", "select max([编号]) from [商品类型]"};
    db::Dataset ADOQ_spsj{mainADOC, "ADOQ_spsj",
                          "select [编号],[售价列表],[售价] from [商品售价] where [商品编号]=:spbh"};
    db::Dataset ADODS_ggxh{mainADOC, "ADODS_ggxh", "select * from [规格型号]"};
    db::Dataset ADODS_dw{mainADOC, "ADODS_dw", "select * from [单位]"};
    db::Dataset ADODS_fkfs{mainADOC, "ADODS_fkfs", "select * from [付款方式]"};
    // The purchases of one goods code, newest first.
    db::Dataset ADOQ_jhspjl{mainADOC, "ADOQ_jhspjl",
                            "select h.[开单日期] as [进货日期],d.[单据号],d.[单价],d.[数量],d.[总金额],"
                            "d.[产品批号] as [批号],d.[有效期至] from [单据明细] d join [单据汇总] h "
                            "on h.[单据号]=d.[单据号] where d.[商品编号]=:spbh and h.[业务类型]='采购进货' "
                            "order by h.[开单日期] desc,d.[编号] desc"};

    // Customers, suppliers, warehouses and employees: the lists and the pickers.
    db::Dataset ADODS_kh{mainADOC, "ADODS_kh", "select * from [客户]"};
    db::Dataset ADODS_ghs{mainADOC, "ADODS_ghs", "select * from [供货商]"};
    db::Dataset ADODS_xzkh{mainADOC, "ADODS_xzkh", "select [编号],[客户名称],[联系人],[联系电话],[联系地址] from [客户]"};
    db::Dataset ADODS_xzghs{mainADOC, "ADODS_xzghs",
                            "select [编号],[供货商名称],[联系人],[联系电话],[联系地址] from [供货商]"};
    db::Dataset ADODS_ck{mainADOC, "ADODS_ck", "select * from [仓库]"};
    db::Dataset ADODS_ygxx{mainADOC, "ADODS_ygxx", "select * from [员工信息]"};

    // Outpatient reference lists: departments, doctors by department, registration types and charge items.
    db::Dataset ADODS_ks{mainADOC, "ADODS_ks", "select * from [科室]"};
    db::Dataset ADODS_ys{mainADOC, "ADODS_ys", "select * from [医师] order by [所在科室],[编号]"};
    db::Dataset ADODS_ghxx{mainADOC, "ADODS_ghxx", "select * from [挂号信息]"};
    db::Dataset ADODS_sfxm{mainADOC, "ADODS_sfxm", "select * from [收费项目]"};

    // Outpatient statistics: the rows of a run (text set per mode), one row of them, the lines behind a
    // patient in a range (desk and itemised charges), and the registrations and desk-charge lines of a range,
    // to which the windows add the conditions of the row shown (outpatient/chargestats.h). The lines of one
    // item are found through the range's charges ("+"), not through all the item's lines of every year.
    db::Dataset ADODS_sftj{mainADOC, "ADODS_sftj"};
    db::Dataset ADOQ_sftjxx{mainADOC, "ADOQ_sftjxx", "select * from [收费统计] where [姓名]=:xm"};
    db::Dataset ADOQ_kelbmxtj{mainADOC, "ADOQ_kelbmxtj",
                              "select d.[流水号],d.[收费项目],d.[收费金额] from [门诊收费明细] d join [门诊收费] c "
                              "on c.[流水号]=d.[流水号] where c.[收费日期]>=:time1 and c.[收费日期]<=:time2 and "
                              "c.[姓名]=:xm order by d.[流水号],d.rowid"};
    db::Dataset ADOQ_hjsfmxtj{mainADOC, "ADOQ_hjsfmxtj",
                              "select d.[流水号],d.[药品编码],d.[药品名称],d.[型号规格],d.[数量],d.[单位],d.[单价],"
                              "d.[收费金额] from [划价收费明细] d join [划价收费] c on c.[流水号]=d.[流水号] where "
                              "c.[日期]>=:time1 and c.[日期]<=:time2 and c.[姓名]=:xm order by d.[流水号],d.rowid"};
    db::Dataset ADOQ_mzghtj{mainADOC, "ADOQ_mzghtj"};
    db::Dataset ADOQ_kelbqb{mainADOC, "ADOQ_kelbqb"};
    db::Dataset ADOQ_kelbtj{mainADOC, "ADOQ_kelbtj",
                            "select c.[流水号],c.[姓名],c.[诊疗科室],c.[接诊医师],c.[收费日期],c.[收费时间],c.[收费员] "
                            "from [门诊收费明细] d join [门诊收费] c on c.[流水号]=d.[流水号] where "
                            "+d.[收费项目]=:sfxm and c.[收费日期]>=:time1 and c.[收费日期]<=:time2 "
                            "order by c.[流水号],d.rowid"};

    // Goods documents: the work tables, the pending purchase orders, the stored documents by number and the
    // stock rows the line dialogs read.
    db::Dataset ADODS_tmpdj{mainADOC, "ADODS_tmpdj", "select * from [临时单据]"};
    db::Dataset ADODS_tmpxzdj{mainADOC, "ADODS_tmpxzdj", "select * from [临时新增单据]"};
    db::Dataset ADODS_dshjhd{mainADOC, "ADODS_dshjhd",
                             "select [单据号],[开单日期],[客户名称] as [供货商],[仓库名称],[应付金额],[实付金额],"
                             "[欠款金额],[优惠金额],[经办人],[操作员],[状态],[原始单号],[备注] from [单据汇总] "
                             "where [业务类型]='采购进货' and [状态]='待审核' order by [单据号] DESC"};
    db::Dataset ADOQ_djmxdjh{mainADOC, "ADOQ_djmxdjh",
                             "select * from [单据明细] where [单据号]=:djh order by [商品编号],[编号]"};
    db::Dataset ADOQ_djmxdjh1{mainADOC, "ADOQ_djmxdjh1", "select * from [单据明细] where [单据号]=:djh order by [编号]"};
    // The lines of a return shown positive (list detail, and for printing).
    db::Dataset ADOQ_djmxdjh2{mainADOC, "ADOQ_djmxdjh2",
                              "select [商品编号],[商品名称],[规格型号],[单位],[产品批号],[有效期至],[单价],"
                              "(-[数量]) as [数量],(-[总金额]) as [总金额] from [单据明细] where [单据号]=:djh "
                              "order by [编号]"};
    db::Dataset ADOQ_djmxdjh3{mainADOC, "ADOQ_djmxdjh3",
                              "select [商品编号],[商品名称],[规格型号],[单位],[产品批号],[有效期至],[单价],"
                              "(-[数量]) as [数量],(-[总金额]) as [总金额] from [单据明细] where [单据号]=:djh "
                              "order by [编号]"};
    db::Dataset ADOQ_djhzdjh{mainADOC, "ADOQ_djhzdjh", "select * from [单据汇总] where [单据号]=:djh"};
    // The purchase returns of a date range, amounts shown positive.
    db::Dataset ADOQ_thd{mainADOC, "ADOQ_thd",
                         "select [单据号],[开单日期],[客户名称] as [供货商名称],[仓库名称],(-[应付金额]) as [应收金额],"
                         "(-[实付金额]) as [实收金额],(-[欠款金额]) as [欠款金额],(-[优惠金额]) as [优惠金额],"
                         "[业务类型] as [单据类型],[经办人],[操作员],[备注] from [单据汇总] where [开单日期]>=:time1 "
                         "and [开单日期]<=:time2 and [业务类型]='采购退货' order by [单据号] DESC"};
    db::Dataset ADOQ_spkcxx{mainADOC, "ADOQ_spkcxx",
                            "select * from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck"};
    db::Dataset ADOQ_phkcxx{mainADOC, "ADOQ_phkcxx",
                            "select * from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph and [仓库名称]=:ckmc"};
    // "+": the goods code's few batch rows, not the warehouse index's many.
    db::Dataset ADOQ_phkcbhck{mainADOC, "ADOQ_phkcbhck",
                              "select [商品编号],[商品名称],[产品批号],[有效期至],[进货日期],[库存数量] from [批号库存] "
                              "where [商品编号]=:spbh and +[仓库名称]=:ckmc and [库存数量]<>0 order by [有效期至]"};

    // The goods lists of the add-goods dialogs: all goods (command text set by the openers), the goods with a
    // stock row in warehouse :shck, and the goods that have been purchased.
    db::Dataset ADODS_spqdjj{mainADOC, "ADODS_spqdjj"};
    db::Dataset ADODS_splbjj{mainADOC, "ADODS_splbjj"};
    db::Dataset ADOQ_spqdjjck{mainADOC, "ADOQ_spqdjjck",
                              "select g.[商品编号],g.[商品名称],g.[简拼],g.[单位],g.[规格型号] as [规格],"
                              "g.[最近进价] as [参考进价],k.[数量] as [库存数] from [商品库存] k join [商品信息] g "
                              "on g.[商品编号]=k.[商品编号] where k.[收货仓库]=:shck order by g.[商品编号]"};
    db::Dataset ADOQ_splbjjck{mainADOC, "ADOQ_splbjjck",
                              "select g.[商品编号],g.[商品名称],g.[简拼],g.[单位],g.[最近进价] as [参考进价],"
                              "g.[规格型号] as [规格],k.[数量] as [库存数],g.[类别编号] from [商品库存] k join "
                              "[商品信息] g on g.[商品编号]=k.[商品编号] where k.[收货仓库]=:shck "
                              "order by g.[商品编号]"};
    db::Dataset ADODS_zjjh{mainADOC, "ADODS_zjjh",
                           "select [商品编号],[商品名称],[库存数量] as [数量],[最近进价] as [单价],[单位],"
                           "[规格型号] as [规格],[进货日期],[库存数量] from [商品信息] where [进货日期] is not null "
                           "and [进货日期]<>'' order by [商品编号]"};

    // The purchase query over the audited purchase receipts of :time1..:time2: the document list, the summary
    // per goods item (all suppliers; one supplier :khmc), the purchases of one goods item :spbh and the line
    // list. Sums are rounded back to what the stored values hold, so adding doubles leaves no binary noise;
    // the summary adds up the lines before it looks up their goods rows (an item no longer there drops out).
    // The lists come newest first by date and number, the order the header index on kind, state, date and
    // number holds them in, so the engine sorts nothing; the line list adds the header's rowid to make each
    // header one step of that order, so its lines come from the line index in their own order.
    db::Dataset ADOQ_yshjhd{
        mainADOC, "ADOQ_yshjhd",
        "select h.[单据号],h.[开单日期],h.[客户名称] as [供货商名称],h.[仓库名称],h.[应付金额],"
        "h.[实付金额],h.[欠款金额],h.[优惠金额],h.[业务类型] as [单据类型],h.[原始单号],h.[经办人],"
        "h.[操作员],h.[备注] from [单据汇总] h where h.[开单日期]>=:time1 and h.[开单日期]<=:time2 "
        "and h.[状态]='已审核' and h.[业务类型]='采购进货' order by h.[开单日期] desc,h.[单据号] desc"};
    db::Dataset ADOQ_jhdhz{mainADOC, "ADOQ_jhdhz",
                           "select s.[商品编号],s.[商品名称],s.[单位],s.[数量],s.[总金额],g.[库存数量],s.[规格型号],g.[生产厂商],"
                           "g.[备注] from (select d.[商品编号],d.[商品名称],d.[单位],d.[规格型号],"
                           "round(sum(d.[数量]),6) as [数量],round(sum(d.[总金额]),6) as [总金额] from [单据汇总] h "
                           "join [单据明细] d on d.[单据号]=h.[单据号] where h.[开单日期]>=:time1 and "
                           "h.[开单日期]<=:time2 and h.[状态]='已审核' and h.[业务类型]='采购进货' "
                           "group by d.[商品编号],d.[商品名称],d.[单位],d.[规格型号]) s join [商品信息] g on "
                           "g.[商品编号]=s.[商品编号] order by s.[商品编号]"};
    db::Dataset ADOQ_jhdhzX{mainADOC, "ADOQ_jhdhzX",
                           "select s.[商品编号],s.[商品名称],s.[单位],s.[数量],s.[总金额],g.[库存数量],s.[规格型号],g.[生产厂商],"
                           "g.[备注] from (select d.[商品编号],d.[商品名称],d.[单位],d.[规格型号],"
                           "round(sum(d.[数量]),6) as [数量],round(sum(d.[总金额]),6) as [总金额] from [单据汇总] h "
                           "join [单据明细] d on d.[单据号]=h.[单据号] where h.[开单日期]>=:time1 and "
                           "h.[开单日期]<=:time2 and h.[状态]='已审核' and h.[业务类型]='采购进货' and h.[客户名称]=:khmc "
                           "group by d.[商品编号],d.[商品名称],d.[单位],d.[规格型号]) s join [商品信息] g on "
                           "g.[商品编号]=s.[商品编号] order by s.[商品编号]"};
    db::Dataset ADOQ_jhdhzmx{
        mainADOC, "ADOQ_jhdhzmx",
        "select h.[客户名称] as [供货商名称],h.[开单日期],d.[单据号],d.[单价],d.[数量],d.[总金额],"
        "d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],h.[仓库名称] as [仓库],h.[经办人] from "
        "[单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号] where h.[开单日期]>=:time1 and "
        "h.[开单日期]<=:time2 and h.[状态]='已审核' and h.[业务类型]='采购进货' and "
        "d.[商品编号]=:spbh order by h.[开单日期] desc,d.[单据号] desc,d.[编号]"};
    db::Dataset ADOQ_jhdmx{
        mainADOC, "ADOQ_jhdmx",
        "select h.[开单日期],d.[单据号],d.[商品编号],d.[商品名称],d.[单价],d.[数量],d.[总金额],"
        "d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],h.[仓库名称] as [仓库],h.[经办人],"
        "h.[客户名称] as [供货商名称] from [单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号] "
        "where h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and h.[状态]='已审核' and "
        "h.[业务类型]='采购进货' order by h.[开单日期] desc,h.[单据号] desc,h.rowid desc,d.[编号]"};

    // Sales: the pending sales (amounts under the customer side's names), the past sales of one goods item,
    // and the goods lists of the sale add-goods dialog (all goods, command text set by the openers; the goods
    // with a stock row in warehouse :shck) with the preset sale price.
    db::Dataset ADODS_dshxsd{mainADOC, "ADODS_dshxsd",
                             "select [单据号],[开单日期],[客户名称],[仓库名称],[应付金额] as [应收金额],"
                             "[实付金额] as [实收金额],[欠款金额],[优惠金额],[经办人],[操作员],[状态],[原始单号],"
                             "[备注] from [单据汇总] where [业务类型]='商品销售' and [状态]='待审核' "
                             "order by [单据号] DESC"};
    db::Dataset ADOQ_xsspjl{mainADOC, "ADOQ_xsspjl",
                            "select h.[开单日期] as [消费日期],m.[单据号],m.[单价] as [销售单价],m.[数量],m.[总金额] "
                            "from [单据明细] m join [单据汇总] h on h.[单据号]=m.[单据号] where m.[商品编号]=:spbh "
                            "and h.[业务类型]='商品销售' order by m.[单据号] DESC,m.[编号]"};
    db::Dataset ADODS_spqdsj{mainADOC, "ADODS_spqdsj"};
    db::Dataset ADODS_splbsj{mainADOC, "ADODS_splbsj"};
    db::Dataset ADOQ_spqdsjck{mainADOC, "ADOQ_spqdsjck",
                              "select g.[商品编号],g.[商品名称],g.[简拼],g.[单位],g.[规格型号] as [规格],g.[预设售价],"
                              "k.[数量] as [库存数] from [商品库存] k join [商品信息] g on g.[商品编号]=k.[商品编号] "
                              "where k.[收货仓库]=:shck order by g.[商品编号]"};
    db::Dataset ADOQ_splbsjck{mainADOC, "ADOQ_splbsjck",
                              "select g.[商品编号],g.[商品名称],g.[简拼],g.[单位],g.[预设售价],g.[规格型号] as [规格],"
                              "k.[数量] as [库存数],g.[类别编号] from [商品库存] k join [商品信息] g "
                              "on g.[商品编号]=k.[商品编号] where k.[收货仓库]=:shck order by g.[商品编号]"};

    // Customer returns of :time1..:time2 (amounts shown positive), and the sales query over the audited sales
    // of :time1..:time2: the document list, the summary per goods item (all customers; one customer :khmc),
    // the sales of one goods item :spbh and the line list with each line's profit at the goods item's current
    // cost price. Sums are rounded back to what the stored values hold; lines whose goods item is gone drop
    // out of the summary and the line list.
    db::Dataset ADOQ_xsthd{mainADOC, "ADOQ_xsthd",
                           "select [单据号],[开单日期],[客户名称],[仓库名称],(-[应付金额]) as [应付金额],"
                           "(-[实付金额]) as [实付金额],(-[欠款金额]) as [欠款金额],(-[优惠金额]) as [优惠金额],"
                           "[业务类型] as [单据类型],[经办人],[操作员],[备注] from [单据汇总] where "
                           "[业务类型]='销售退货' and [开单日期]>=:time1 and [开单日期]<=:time2 "
                           "order by [单据号] DESC"};
    db::Dataset ADOQ_yshxsd{
        mainADOC, "ADOQ_yshxsd",
        "select h.[单据号],h.[开单日期],h.[客户名称],h.[仓库名称],h.[应付金额] as [应收金额],"
        "h.[实付金额] as [实收金额],h.[欠款金额],h.[优惠金额],h.[业务类型] as [单据类型],"
        "h.[原始单号],h.[经办人],h.[操作员],h.[备注] from [单据汇总] h where "
        "h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and h.[状态]='已审核' and "
        "h.[业务类型]='商品销售' order by h.[开单日期] desc,h.[单据号] desc"};
    db::Dataset ADOQ_xsdhz{mainADOC, "ADOQ_xsdhz",
                           "select s.[商品编号],s.[商品名称],s.[单位],s.[销售数量],s.[销售总金额],g.[库存数量],"
                           "s.[规格型号],g.[生产厂商],g.[备注] from (select d.[商品编号],d.[商品名称],d.[单位],"
                           "d.[规格型号],round(sum(d.[数量]),6) as [销售数量],round(sum(d.[总金额]),6) as "
                           "[销售总金额] from [单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号] where "
                           "h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and h.[状态]='已审核' and "
                           "h.[业务类型]='商品销售' group by d.[商品编号],d.[商品名称],d.[单位],d.[规格型号]) s "
                           "join [商品信息] g on g.[商品编号]=s.[商品编号] order by s.[商品编号]"};
    db::Dataset ADOQ_xsdhzX{mainADOC, "ADOQ_xsdhzX",
                            "select s.[商品编号],s.[商品名称],s.[单位],s.[销售数量],s.[销售总金额],g.[库存数量],"
                            "s.[规格型号],g.[生产厂商],g.[备注] from (select d.[商品编号],d.[商品名称],d.[单位],"
                            "d.[规格型号],round(sum(d.[数量]),6) as [销售数量],round(sum(d.[总金额]),6) as "
                            "[销售总金额] from [单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号] where "
                            "h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and h.[状态]='已审核' and "
                            "h.[业务类型]='商品销售' and h.[客户名称]=:khmc group by d.[商品编号],d.[商品名称],"
                            "d.[单位],d.[规格型号]) s join [商品信息] g on g.[商品编号]=s.[商品编号] "
                            "order by s.[商品编号]"};
    db::Dataset ADOQ_xsdhzmx{
        mainADOC, "ADOQ_xsdhzmx",
        "select h.[客户名称],d.[单据号],h.[开单日期],d.[单位],d.[单价],d.[数量],d.[总金额],"
        "d.[规格型号],d.[产品批号],d.[有效期至] from [单据汇总] h join [单据明细] d on "
        "d.[单据号]=h.[单据号] where h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and "
        "h.[状态]='已审核' and h.[业务类型]='商品销售' and d.[商品编号]=:spbh "
        "order by h.[开单日期] desc,d.[单据号] desc,d.[编号]"};
    db::Dataset ADOQ_xsdmx{mainADOC, "ADOQ_xsdmx", profitLinesSql(true)};
    // The line list with profit; with `costIndex` the cost prices are read from the goods index on code and
    // cost price (the engine would take the unique code index and read each goods row, half the list's time).
    static QString profitLinesSql(bool costIndex);

    // Every dataset of the module, for closing them all and for lookups by name.
    const std::vector<db::Dataset*>& datasets() const { return m_datasets; }
    db::Dataset* dataset(const QString& name) const;

private:
    std::vector<db::Dataset*> m_datasets;
};

// The data module of the running program (or of the running test).
TkelbDMForm& kelbDM();
void setKelbDM(TkelbDMForm* dm);

// The database key of the installation settings file. Throws db::DbError saying what to do when the file
// is missing or holds no key.
QString installationDatabaseKey();

} // namespace kelb
