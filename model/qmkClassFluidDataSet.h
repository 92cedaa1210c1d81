// The fluid databases in memory: a fixed-capacity, 1-based list of fluids, each marked as a
// standard fluid (from the standard database file) or a user fluid, with the fluid text line and
// the readers and writers of the four fluid database files.
//
// The fluid manager keeps two sets of 2000 entries, liquids and gases. Each is filled from the
// standard file and then the optional user file of its kind in the FluidTables folder:
//
//   ".qmli"  standard liquids   ".qmliu"  user liquids
//   ".qmga"  standard gases     ".qmgau"  user gases
//
// A file is the header line "1.03~|~~|~" followed by one fluid line per fluid, eight fields
// joined by "~|~":
//
//   name ~|~ formula ~|~ K ~|~ bar g ~|~ kg/m3 ~|~ cP ~|~ X ~|~ G
//   Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0
//
// X is the specific heat ratio of a gas, or the vapour pressure in kPa a of a liquid; G is "1"
// for a gas and "0" for a liquid. Numbers carry the locale's decimal separator; readers take
// either "." or ",". Numbers are written with at least 3 decimals (6 for X) and with as many
// more as keep 9 significant digits, without zeros beyond those, so a rewritten file keeps its
// values. Centistokes are not stored: a reader derives them from centipoise and density.
//
// Entries in use are always slots 1 to FluidCount(); every slot owns its record for the set's
// whole life and entries move by copying values. A set whose reading failed or was cut short
// (a file larger than the free slots) never writes a database file back: it would lose the
// fluids it could not read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassFluid.h"
#include "model/qmkDamagedFile.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkException.h"

QMK_DECLARE_EXCEPTION(EFluidDataSetClass);

// One entry of a fluid data set.
struct TFluidDataRec {
    TFluid Fluid;
    bool Is_UserFluidData = false; // true for a user fluid
};

class TFluidDataSet {
public:
    // The version written in the header line of every fluid database file.
    inline static constexpr const char* FluidFileVersion = "1.03";

    // Create: FluidDataSetSize slots (none for a negative size), each water and standard; the
    // set is empty.
    explicit TFluidDataSet(int FluidDataSetSize);

    int FluidCount() const { return FluidCount_; }
    int MaxFluidCount() const { return MaxFluidCount_; }
    // True once a reading of a standard (resp. user) file failed or was cut short, until
    // ClearFluidDataArray: files of that kind are then never written from this set.
    bool IsReadIncomplete(bool User) const { return ReadIncomplete_[User]; }
    // Either kind.
    bool IsReadIncomplete() const { return ReadIncomplete_[0] || ReadIncomplete_[1]; }
    // Marks the standard (resp. user) file as not read whole: it is never written then.
    void MarkReadIncomplete(bool User) { ReadIncomplete_[User] = true; }

    // Every slot water and standard; the set is empty and may be read again.
    void ClearFluidDataArray();

    // The operations on one slot take an id of 1 to MaxFluidCount() and raise
    // EFluidDataSetClass for any other.
    // The slot's fluid becomes water and standard; the count does not change.
    void ClearFluidDataRec(int TheFluidDataId);
    // Copy the fluid values and the mark of the record into the slot (the two are the same).
    void CopyFluidDataRec(int TheFluidDataId, const TFluidDataRec& The_FluidDataRec);
    void ReplaceFluidDataRec(int TheFluidDataId, const TFluidDataRec& The_FluidDataRec);
    // The slot's own record, not a copy.
    TFluidDataRec& GetFluidDataRec(int TheFluidDataId);
    const TFluidDataRec& GetFluidDataRec(int TheFluidDataId) const;

    // Copies the record into slot FluidCount() + 1 and returns its id. A full set, or a fluid
    // whose name or formula could not be written in a fluid line (see GetStringFromFluid),
    // raises EFluidDataSetClass and leaves the set unchanged.
    int AddFluidDataRec(const TFluidDataRec& The_FluidDataRec);
    // Removes entry TheFluidDataId (1 to FluidCount()): the later entries move down by one.
    // Any other id raises EFluidDataSetClass and leaves the set unchanged.
    void RemoveFluidDataRec(int TheFluidDataId);

    // The highest entry whose fluid is named s (exactly, letter case counts); -1 when none.
    int FindEntryNameId(const std::string& s) const;
    // The highest entry named s (exactly) at exactly this temperature and pressure (no
    // tolerance) with this mark; -1 when none.
    int FindEntryNameIDAndTemperaturePressure(const std::string& s, double temperature_deg_K,
                                              double pressure_bar_g, bool IsUserFluid) const;

    // The highest entry that is the same fluid as TheFluid for its user: the same name, letter
    // case aside (Unicode simple case folding), at the same temperature and pressure (within 1e-5 K
    // and 1e-5 bar, what the grid shows); -1 when none. Fluids of one name at other conditions are
    // not the same.
    int FindSameFluid(const TFluid& TheFluid) const;

    // Sorts the entries for the fluid manager's grid: liquids before gases, then by name
    // (UTF-16 code units, capitals before small letters), then by temperature and pressure as
    // 3-decimal texts padded to 16 characters (so 300 K before 1000 K). AscDec false gives
    // exactly the reverse order. Fluids and marks move together.
    void SortFluidDataSet(bool AscDec);

    // The fluid line of TheFluid, without line end. A name or formula that
    // CheckDatabaseFieldText refuses, or a number that is not finite, would make a line that
    // cannot be read back: EFluidDataSetClass with a message saying so.
    static std::string GetStringFromFluid(const TFluid& TheFluid);
    // Sets the record's fluid from a fluid line: kind from the last character ("0" liquid, any
    // other a gas), name, formula, temperature, pressure, density, centipoise and X;
    // centistokes derived. Fields the line does not carry keep their values; the mark is not
    // touched. A line that is not a fluid line (an empty line included) raises
    // EFluidDataSetClass "TFluidDataSetClass.SetFluidFromString Failed: String format may not be
    // correct" and changes nothing.
    static void SetFluidFromString(const std::string& Line, TFluidDataRec& TheFluidDataRec);

    // The savers write, in slot order, the line of every entry of their kind (standard liquids,
    // user liquids, standard gases, user gases) to a file open after its header line. A failure
    // raises EFluidDataSetClass with the file's "Code -03" message ("Code -03: Could not save
    // Standard Liquids file." ...), followed by the reason.
    void SaveToText_LiquidsDataSet(qmk::platform::AnsiTextWriter& F) const;
    void SaveToText_UserLiquidsDataSet(qmk::platform::AnsiTextWriter& F) const;
    void SaveToText_GasesDataSet(qmk::platform::AnsiTextWriter& F) const;
    void SaveToText_UserGasesDataSet(qmk::platform::AnsiTextWriter& F) const;

    // The loaders append the fluid lines of a file open after its header line, from slot
    // FluidCount() + 1, marked standard or user as the name says. When the file holds more
    // lines than there are free slots, an error dialog with the file's "Code -02" message and
    // an Abort button is shown and nothing of the file is added. A line that cannot be read
    // raises EFluidDataSetClass "Code -01: Error on line number " and its number among the
    // fluid lines (1 for the line after the header), and nothing of the file is added.
    void LoadFromText_LiquidsDataSet(qmk::platform::AnsiTextReader& F);
    void LoadFromText_UserLiquidsDataSet(qmk::platform::AnsiTextReader& F);
    void LoadFromText_GasesDataSet(qmk::platform::AnsiTextReader& F);
    void LoadFromText_UserGasesDataSet(qmk::platform::AnsiTextReader& F);
    // Reader of the earlier single file of liquids and gases (no header handling of its own).
    void LoadFromText_V639FluidsDataSet(qmk::platform::AnsiTextReader& F);

    // Reads one fluid database file: its header line into TheFileHeader, then its fluid lines
    // with the loader of its extension (compared exactly); another extension reads no fluids.
    // Returns false, reading nothing, when the file does not exist. Failures raise as the
    // loaders do; a file that cannot be opened raises qmk::platform::EInputOutputError and a bad
    // header line EFileHeaderClass.
    // With Damage, a line that cannot be read raises nothing: it goes to Damage->BadLines with its
    // number in the file and every other line is read; Damage->File and NotText tell the file and
    // whether it was text throughout, and such a file does not mark the set (the caller keeps it,
    // qmkDamagedFile.h).
    bool LoadFluidDataFile(const std::string& FileName, TFileHeader& TheFileHeader,
                           TDamagedFileNote* Damage = nullptr);
    // Rewrites the standard or user file of one kind (GetFluidDataFilename when FileName is
    // empty): the header line with version "1.03", then that kind's entries, written through
    // safe replacement so that a failure leaves the old file whole. A failure raises
    // EFluidDataSetClass with the file's "Code -03" message and the reason, also when the set
    // is IsReadIncomplete().
    void SaveFluidDataFile(TFluidType TheFluidType, bool User,
                           const std::string& FileName = std::string()) const;

private:
    enum class FileKind { StandardLiquids, UserLiquids, StandardGases, UserGases, V639 };

    // Sets the record's fluid and mark from a line of the earlier format; a line it cannot read
    // raises EFluidDataSetClass "TFluidDataSetClass.SetFluidFromV639String Failed: ...".
    static void SetFluidFromV639String(const std::string& Line, TFluidDataRec& TheFluidDataRec);
    void CheckId(int TheFluidDataId, const char* Operation) const;
    void SaveToText(qmk::platform::AnsiTextWriter& F, FileKind Kind) const;
    void LoadFromText(qmk::platform::AnsiTextReader& F, FileKind Kind,
                      std::vector<TDamagedFileNote::TBadLine>* BadLines = nullptr);
    // Puts slots First to Last back to water and standard.
    void ClearSlots(int First, int Last);

    // Slots 0 to MaxFluidCount_; slot 0 is never used.
    std::vector<TFluidDataRec> FluidDataArray;
    int FluidCount_ = 0;
    int MaxFluidCount_ = 0;
    std::array<bool, 2> ReadIncomplete_{}; // standard, user
};
