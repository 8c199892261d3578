#pragma once
// The merged instrument (class 230): one price series of one symbol at one bar frequency and
// after-hours setting, merged from every data file of the symbol (one data-source node per file,
// possibly in several directories and of several file types) on the union of their dates. The
// instrument catalogue hands it out for every ordinary instrument, also one with a single file.
//
// Its cluster's inputs are the columns of the member files, file after file (a real-time
// server's file first); its outputs the merged price columns, one per column name, columns of one
// price kind sharing one output. A refresh merges the files into the outputs, rescaling an
// overlapping file to the level of the other where the two differ by more than 9 %.
//
// Topics: class, saved form and bookkeeping (MergeObject.cpp), set-up (MergeObjectSetup.cpp),
// refresh and merge (MergeObjectRefresh.cpp), added files, file collection and the real-time
// file (MergeObjectFiles.cpp).

#include "core/rt/KeyedList.h"
#include "data/InstrumentObject.h"
#include "model/datacluster.h"

#include <QString>

#include <memory>
#include <vector>

namespace corv {

class FileObject;

class MergeObject : public InstrumentObject {
public:
    static constexpr int16_t kObjectType = 230;
    static constexpr double kVersion = 1.04;

    MergeObject();
    // The end: drops the series' orders, queues its real-time item for removal and, for a series
    // of saved values, removes its ticker from the catalogue's index.
    ~MergeObject() override;

    int16_t Category = 0;
    // One entry per member data file, in member order (empty when never sized).
    std::vector<QString> paths;
    std::vector<QString> filenames;
    std::vector<int16_t> filetypes;
    std::vector<double> filefrequencies;
    std::vector<int16_t> fileAfterHoursFlags;
    // Per input of the cluster: the number of the output it feeds.
    std::vector<int16_t> inputmap;
    // -1 on a placeholder set up from saved names without data files.
    int16_t NullFileObjectFlag = 0;
    // Number of lines of the symbol's correction index read at the last set-up.
    int16_t MaxCorrectFile = 0;
    // Earlier names of two fields, still used by the data-source re-creation's tests.
    std::vector<double>& frequencies = filefrequencies;
    int16_t& NullFlag = NullFileObjectFlag;

    std::shared_ptr<datacluster> cluster() const override { return dc_; }

    // ---- Set-up ------------------------------------------------------------------------------
    // From the data-source nodes of the symbol (never empty): drops duplicate files, puts server
    // series first (the collection is changed in place), merges the frequencies, sets up the
    // cluster, maps the inputs onto the outputs and names the members' correction files.
    void Setup(std::vector<std::shared_ptr<Node>>& sourceobjs, int16_t cat, const double& desiredfreq);
    // A placeholder: the saved description, one output per column name (a single "Close" when
    // there are none), at the opening chart's frequency (daily for 0).
    void SetupNull(const QString& ticker, int16_t cat, const QString& fullname, const rt::KeyedList<QString>& pths,
                   const rt::KeyedList<QString>& names, const rt::KeyedList<int16_t>& types,
                   const rt::KeyedList<QString>& ColumnNames, double chartFrequency);
    // Element i (1-based) of the input map and file lists; error 9 outside them.
    int16_t GetInputMap(int32_t i) const;
    QString GetPath(int32_t i) const;
    QString getfilename(int32_t i) const;
    QString GetFileType(int32_t i) override;

    // ---- Walks -------------------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override;
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override;
    void OBJ_RefreshNames(int32_t refreshnameid) override;
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override;
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override;
    // A walk ending the real-time set-up stops here, short of the member files.
    void OBJ_Unsetup_RefreshCircular(int32_t) override {}
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount) override;
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount, int16_t OtherInstrumentDataFlag) override;

    // ---- Saved form: marker, 230, 1.04, ticker, category, name, n files (directory, file name,
    // file type each), k output names, the data-saved flag of the save and, when set, the
    // cluster's saved form. Restored only through the data-source re-creation.
    rt::Variant propertyarray() override;

    // ---- Instrument members ------------------------------------------------------------------
    void SetupAdd(const std::shared_ptr<Node>& SourceObj) override;
    void AddGraphLink(QObject* graph) override;
    void RemoveGraphLink(QObject* graph) override;
    void ReSetRealTimeFileObj_DontReadMeEverFlag() override;
    int32_t GetRealTimeFileObjUniqueId() override;
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString& ColumnName) override;
    int32_t GetNumberFiles() override;
    bool DataSaved() const;
    bool savedDataValues() const override { return SaveDataValues != 0; }

private:
    // True when a member file is a real-time server series.
    bool hasServerFile() const;
    // The data source of input i.
    FileObject* fileOfInput(int32_t i) const;
    // The source of the first input that is a real-time server series; null when none is.
    FileObject* firstServerFile() const;
    // Appends one member file's entries to the five file lists.
    void addMember(const FileObject& f);
    // Adds the output references of `src` as inputs and maps inputs from `firstNew` on.
    void addInputsOf(const std::shared_ptr<Node>& src, double freq);
    void mapInputs(int32_t firstNew);
    // Set-up steps.
    void dropDuplicates(std::vector<std::shared_ptr<Node>>& sourceobjs);
    static void serverSeriesFirst(std::vector<std::shared_ptr<Node>>& sourceobjs);
    void nameCorrectionFiles(const std::vector<std::shared_ptr<Node>>& sourceobjs);
    bool lineMatches(const QString& line, size_t i) const;
    // Refresh steps.
    void copyServerFile(int32_t numrows);
    void mergeInputs(int32_t numrows);
    void fillGaps(int32_t numrows);

    std::shared_ptr<datacluster> dc_;
};

} // namespace corv
