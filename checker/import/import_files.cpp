// The ".cho" and ".sgl" readers.
#include "checker/import/import_files.h"

#include "checker/base/article_names.h"
#include "checker/base/file_checks.h"
#include "checker/base/qov_streams.h"
#include "checker/import/imp_table.h"
#include "checker/repr/library_writers.h"

namespace checker::import {

// Loads two side files named after EnvName: one replaces the renumbering maps and totals kind by
// kind, the other fills a list of names, and both check first that the file opens.
std::unique_ptr<base::MList> SglList;

void ReadChoFile() {
    const std::string fileName = base::EnvName + ".cho";
    base::CheckFileCanOpen(fileName);
    base::QovInStream in(fileName);
    for (int k = 0; k < repr::kConstrKindCount; ++k) {
        in.ReadSymbol();
        const int32_t n = in.Nr;
        base::IntSequence map(ConstrCapacity[k] + 1);
        // Entry 0 is put in first so that the file's values take the indexes from 1: the values 4
        // and 7 give the map 0, 4, 7, in which number 2 becomes 7.
        map.Insert(0);
        for (int32_t i = 0; i < n; ++i) {
            int32_t v = 0;
            in.ReadNumber(v);
            map.Insert(v);
        }
        repr::ConstrRenumber[k] = std::move(map);
        in.ReadNumber(ConstrTotals[k]);
    }
}

void ReadSglFile() {
    const std::string fileName = base::EnvName + ".sgl";
    base::CheckFileCanOpen(fileName);
    base::QovInStream in(fileName);
    int32_t n = 0;
    in.ReadNumber(n);
    SglList = std::make_unique<base::MList>(n);
    for (int32_t i = 0; i < n; ++i) {
        std::string name;
        in.ReadLineText(name);
        SglList->Insert(std::make_unique<base::MStrObj>(std::move(name)));
    }
}

}  // namespace checker::import
