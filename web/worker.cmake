# Writes SITE/sw.js from TEMPLATE: the list of the site's FILES (comma
# separated, names inside SITE) and a version that is a hash of their
# contents, so that the worker changes exactly when a file does.
string(REPLACE "," ";" _files "${FILES}")
set(_hashes "")
set(SITE_FILES "'./'")
foreach(_file IN LISTS _files)
  file(SHA256 ${SITE}/${_file} _hash)
  string(APPEND _hashes "${_hash}")
  string(APPEND SITE_FILES ", '${_file}'")
endforeach()
string(SHA256 _version "${_hashes}")
string(SUBSTRING "${_version}" 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
