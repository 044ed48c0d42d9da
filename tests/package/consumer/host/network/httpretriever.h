// Another host header that shares a name with one of the library's.
#pragma once
struct HostRetriever
{
};
