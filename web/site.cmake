# Writes the site into SITE from the built files in STAGE: the files whose
# names carry the hash of their contents (HASHED, comma separated), the others
# (PLAIN) as they are, index.html naming the hashed files, and sw.js from
# TEMPLATE listing every file, with a version that is a hash of them all, so
# that the worker changes exactly when a file does. Beside each text file it
# writes its gzip copy (.gz) and, where Debian's brotli is installed, its
# brotli copy (.br), for the server to send as they are.
#
# A hashed name is the file's stem, the first 16 hex digits of its SHA-256 and
# its extension: style.0123456789abcdef.css. engine.wasm is hashed first and
# engine.js, which names it, rewritten to its hashed name; index.html is
# rewritten to name the hashed style.css, engine.js and app.js.
string(REPLACE "," ";" _hashed "${HASHED}")
string(REPLACE "," ";" _plain "${PLAIN}")
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})

set(_renames_old)  # each file's name, and beside it its hashed name
set(_renames_new)
set(_site_files)
foreach(_file IN LISTS _hashed)
  set(_source ${STAGE}/${_file})
  if(_file MATCHES "\\.js$")  # names a hashed file written before it
    file(READ ${STAGE}/${_file} _js)
    foreach(_old _new IN ZIP_LISTS _renames_old _renames_new)
      string(REPLACE "${_old}" "${_new}" _js "${_js}")
    endforeach()
    set(_source ${SITE}/${_file}.tmp)
    file(WRITE ${_source} "${_js}")
  endif()
  file(SHA256 ${_source} _hash)
  string(SUBSTRING "${_hash}" 0 16 _hash)
  string(REGEX REPLACE "^(.*)\\.([^.]+)$" "\\1.${_hash}.\\2" _name "${_file}")
  file(COPY_FILE ${_source} ${SITE}/${_name})
  file(REMOVE ${SITE}/${_file}.tmp)
  list(APPEND _renames_old "${_file}")
  list(APPEND _renames_new "${_name}")
  list(APPEND _site_files ${_name})
endforeach()

foreach(_file IN LISTS _plain)
  if(_file STREQUAL "index.html")
    file(READ ${STAGE}/${_file} _html)
    foreach(_old _new IN ZIP_LISTS _renames_old _renames_new)
      string(REPLACE "\"${_old}\"" "\"${_new}\"" _html "${_html}")
    endforeach()
    file(WRITE ${SITE}/${_file} "${_html}")
  else()
    file(COPY_FILE ${STAGE}/${_file} ${SITE}/${_file})
  endif()
  list(APPEND _site_files ${_file})
endforeach()

set(_hashes "")
set(SITE_FILES "'./'")
foreach(_file IN LISTS _site_files)
  file(SHA256 ${SITE}/${_file} _hash)
  string(APPEND _hashes "${_hash}")
  string(APPEND SITE_FILES ", '${_file}'")
endforeach()
string(SHA256 _version "${_hashes}")
string(SUBSTRING "${_version}" 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
list(APPEND _site_files sw.js)

find_program(_brotli brotli)
foreach(_file IN LISTS _site_files)
  if(_file MATCHES "\\.(html|css|js|wasm|webmanifest)$")
    execute_process(COMMAND gzip -9 -n -k ${SITE}/${_file} COMMAND_ERROR_IS_FATAL ANY)
    if(_brotli)
      execute_process(COMMAND ${_brotli} -q 11 -k ${SITE}/${_file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
endforeach()
