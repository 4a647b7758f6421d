# Writes OUTPUT: one initialiser {value, "description", lte} per band that
# ModemManager-enums.h (INPUT) documents, from the header's own doc comments,
# so that the backend's band names are the service's and no band value is
# copied by hand. "Unknown", "any" and the 5G (NG-RAN) bands are left out;
# E-UTRAN bands go to the LTE band list.
file(STRINGS "${INPUT}" lines REGEX "^ \\* @MM_MODEM_BAND_[A-Z0-9_]+: ")
set(entries "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "@(MM_MODEM_BAND_[A-Z0-9_]+): (.*)$" matched "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(name MATCHES "_(UNKNOWN|ANY)$" OR name MATCHES "^MM_MODEM_BAND_NGRAN_")
        continue()
    endif()
    string(REGEX REPLACE " *Since [0-9.]+\\.?$" "" text "${text}")
    string(REGEX REPLACE "\\.$" "" text "${text}")
    string(REPLACE "\"" "'" text "${text}")
    if(name MATCHES "^MM_MODEM_BAND_EUTRAN_")
        set(lte true)
    else()
        set(lte false)
    endif()
    string(APPEND entries "{${name}, \"${text}\", ${lte}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${entries}")
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)
