// The host's own header of the same name as one of the library's: the library's headers must
// not pick it up when this folder is on the include path before theirs.
#pragma once
struct HostItem
{
    int id = 0;
};
