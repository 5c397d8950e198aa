# Writes OUT, a C++ source whose builtin_root_certificates() answers the PEM text
# of every *.crt in ROOTS_DIR, in file-name order. HEADER is the declaring header,
# as it is included.
# Run with: cmake -DROOTS_DIR=... -DOUT=... -DHEADER=... -P EmbedRoots.cmake
file(GLOB certs "${ROOTS_DIR}/*.crt")
list(SORT certs)
if(NOT certs)
  message(FATAL_ERROR "no root certificates (*.crt) in ${ROOTS_DIR}")
endif()

set(body "")
list(LENGTH certs count)
foreach(cert IN LISTS certs)
  file(READ "${cert}" pem)
  if(NOT pem MATCHES "-----BEGIN CERTIFICATE-----")
    message(FATAL_ERROR "${cert} is not a PEM certificate")
  endif()
  if(NOT pem MATCHES "\n$")
    string(APPEND pem "\n")
  endif()
  get_filename_component(name "${cert}" NAME)
  # One raw literal per certificate; adjacent literals join into one text.
  string(APPEND body "    // ${name}\n    R\"PEM(${pem})PEM\"\n")
endforeach()

set(text "// Generated from ${ROOTS_DIR} by cmake/EmbedRoots.cmake; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\n")
string(APPEND text "namespace vek_core::api {\n\n")
string(APPEND text "std::string_view builtin_root_certificates() {\n")
string(APPEND text "  static constexpr char kRoots[] =\n${body}    \"\";\n")
string(APPEND text "  return std::string_view(kRoots, sizeof kRoots - 1);\n}\n\n")
string(APPEND text "size_t builtin_root_count() { return ${count}; }\n\n")
string(APPEND text "}  // namespace vek_core::api\n")

# Rewritten only when the content changes, so a rerun does not force a rebuild.
set(current "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" current)
endif()
if(NOT current STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
