#pragma once
// A failure of the storage library worded in the interface language: the kind and details a failed Result
// carries, put into the text table's sentences. A failure storage only describes in English keeps its
// English text.

#include <QString>

#include <string>

#include "storage/StorageProblem.h"

namespace korvel {

QString StorageText(const StorageProblem& problem, const std::string& english);

template <typename R>
QString StorageText(const R& result) {
    return StorageText(result.problem(), result.error());
}

}  // namespace korvel
