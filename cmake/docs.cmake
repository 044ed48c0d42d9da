# The API reference, from the installed headers only: cmake --build build --target docs writes
# build/docs/html. Any Doxygen warning fails the target: every public class, function, enum value
# and member needs its doc comment, and every reference in one must resolve.
set(_orvelle_doc_headers)
# Every shipped library: a new one adds its name here.
foreach(target Orvelle OrvelleNetwork OrvelleHtml)
    if(TARGET ${target})
        get_target_property(headers ${target} HEADER_SET)
        list(APPEND _orvelle_doc_headers ${headers})
    endif()
endforeach()

find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
    add_custom_target(docs
        COMMAND ${CMAKE_COMMAND} -E echo "docs: doxygen is not installed (apt-get install doxygen)"
        COMMAND ${CMAKE_COMMAND} -E false)
    return()
endif()

set(DOXYGEN_PROJECT_NAME Orvelle)
set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_PROJECT_BRIEF "RSS, RDF, Atom and JSON Feed for Qt")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR}/src)
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR}/src)
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_EXTRACT_ALL NO)
set(DOXYGEN_EXTRACT_PRIVATE NO)
set(DOXYGEN_HIDE_UNDOC_RELATIONS YES)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_WARNINGS YES)
set(DOXYGEN_WARN_IF_UNDOCUMENTED YES)
set(DOXYGEN_WARN_IF_DOC_ERROR YES)
set(DOXYGEN_WARN_NO_PARAMDOC NO)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
set(DOXYGEN_GENERATE_HTML YES)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_ENABLE_PREPROCESSING YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
# Export macros and Qt's class macros mean nothing to a reader of the reference.
set(DOXYGEN_PREDEFINED ORVELLE_EXPORT= ORVELLE_NETWORK_EXPORT= ORVELLE_HTML_EXPORT= Q_OBJECT= Q_GADGET=
    "Q_DISABLE_COPY(x)=" "Q_DECLARE_FLAGS(f,e)=" "Q_ENUM(x)=" "Q_FLAG(x)=")
set(DOXYGEN_EXCLUDE_SYMBOLS "*Private" "*Private_*")
doxygen_add_docs(docs ${_orvelle_doc_headers} ${PROJECT_SOURCE_DIR}/docs/namespaces.dox
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/src
    COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/html")
