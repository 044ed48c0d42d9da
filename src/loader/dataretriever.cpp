#include <Orvelle/loader/dataretriever.h>

namespace Orvelle {

DataRetriever::DataRetriever() = default;

DataRetriever::~DataRetriever() = default;

} // namespace Orvelle
