/*
 * Supplies the default fetchInfo(), an empty record, for retrievers that report no details.
 */
#include <Orvelle/loader/dataretriever.h>

namespace Orvelle {

DataRetriever::DataRetriever() = default;

DataRetriever::~DataRetriever() = default;

FetchInfo DataRetriever::fetchInfo() const
{
    return FetchInfo();
}

} // namespace Orvelle
