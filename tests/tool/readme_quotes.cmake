# The README quotes the example programs: fail when a quote no longer matches its file.
file(READ ${README} readme)
foreach(example ${EXAMPLES})
    file(READ ${example} text)
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md does not quote ${example} as it stands")
    endif()
endforeach()
