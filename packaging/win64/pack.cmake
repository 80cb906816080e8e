# Makes the Windows packages (cmake -DSETTINGS=<pack_settings.cmake> -P pack.cmake):
#   Tolvane-<version>-win64.msi and .zip, and SHA256SUMS beside them.
# The settings file, written by CMakeLists.txt beside this, names the inputs;
# a -D on the command line takes precedence over it.
#
# Both packages hold one folder of files: the stripped program, its manuals,
# the licence and the third-party notices. Their bytes depend on those files
# and the version alone:
#  - every time inside (PE header, file times, the zip's entries, the MSI's
#    summary dates and its cabinet) is EPOCH, the build's SOURCE_DATE_EPOCH;
#  - the installer's product code is derived from the version, so that
#    every version has its own (the major-upgrade rule replaces an older
#    product) and a rebuild of one version has the same; its package code
#    from the version and everything the package holds, so that two packages
#    with the same code are the same package;
#  - the zip has its entries in a fixed order, without owners.
# With TOLVANE_SIGN_CERT and TOLVANE_SIGN_KEY in the environment (a PEM
# certificate chain and its key; TOLVANE_SIGN_PASS_FILE holds the key's
# passphrase, TOLVANE_SIGN_TIMESTAMP_URL names a time-stamp server), the
# program is signed before it is packed, and the installer after.
#
# MODE=msi makes the installer alone, for VERSION, from the files in STAGE,
# into MSI: the installer tests make packages of other versions so.
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
if(NOT DEFINED MODE)
  set(MODE packages)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

# Signs FILE in place with the certificate and key of the environment.
function(sign file)
  set(options -h sha256 -n Tolvane -certs $ENV{TOLVANE_SIGN_CERT} -key $ENV{TOLVANE_SIGN_KEY})
  if(DEFINED ENV{TOLVANE_SIGN_PASS_FILE})
    list(APPEND options -readpass $ENV{TOLVANE_SIGN_PASS_FILE})
  endif()
  if(DEFINED ENV{TOLVANE_SIGN_TIMESTAMP_URL})
    list(APPEND options -ts $ENV{TOLVANE_SIGN_TIMESTAMP_URL})
  endif()
  file(REMOVE ${file}.signed)
  run(${OSSLSIGNCODE} sign ${options} -in ${file} -out ${file}.signed)
  file(RENAME ${file}.signed ${file})
endfunction()

set(signing OFF)
if(DEFINED ENV{TOLVANE_SIGN_CERT} OR DEFINED ENV{TOLVANE_SIGN_KEY})
  if(NOT DEFINED ENV{TOLVANE_SIGN_CERT} OR NOT DEFINED ENV{TOLVANE_SIGN_KEY})
    message(FATAL_ERROR "Signing needs both TOLVANE_SIGN_CERT and TOLVANE_SIGN_KEY")
  endif()
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (scripts/setup.sh installs it)")
  endif()
  set(signing ON)
endif()

# Every time a tool takes from the clock is EPOCH: UTC, frozen.
execute_process(COMMAND date -u -d @${EPOCH} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE frozen OUTPUT_STRIP_TRAILING_WHITESPACE)
set(at_epoch ${CMAKE_COMMAND} -E env TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 ${FAKETIME} -f ${frozen})

# Makes MSI from the files in STAGE (each named in the installer's source).
function(make_installer)
  file(GLOB staged RELATIVE ${STAGE} ${STAGE}/*)
  list(SORT staged)
  file(READ ${WXS_SOURCE} wxs)
  set(contents "${wxs}")
  foreach(name IN LISTS staged)
    file(SHA256 ${STAGE}/${name} sum)
    string(APPEND contents "\n${sum}  ${name}")
  endforeach()
  string(SHA256 contents_sum "${contents}")
  # The product's upgrade code is the namespace of its other codes.
  set(namespace 5B0E7A43-1D6C-4E8A-9F2B-7C3D1A6E0F51)
  string(UUID product_code NAMESPACE ${namespace} NAME "product ${VERSION}" TYPE SHA1 UPPER)
  string(UUID package_code NAMESPACE ${namespace} NAME "package ${VERSION} ${contents_sum}" TYPE SHA1 UPPER)
  string(REPLACE "@TOLVANE_VERSION@" "${VERSION}" wxs "${wxs}")
  string(REPLACE "@TOLVANE_PRODUCT_CODE@" "${product_code}" wxs "${wxs}")
  get_filename_component(msi_dir ${MSI} DIRECTORY)
  get_filename_component(msi_name ${MSI} NAME_WLE)
  set(source ${msi_dir}/${msi_name}.wxs)
  file(WRITE ${source} "${wxs}")
  file(REMOVE ${MSI})
  # wixl finds the files named in the source relative to where it runs, and
  # gives its package a random code, which is then replaced.
  run(${CMAKE_COMMAND} -E chdir ${STAGE} ${at_epoch} ${WIXL} -a x64 -o ${MSI} ${source})
  execute_process(COMMAND ${MSIINFO} suminfo ${MSI} OUTPUT_VARIABLE summary)
  foreach(field Subject Author Template)
    string(REGEX MATCH "\n${field}: ([^\n]*)" line "\n${summary}")
    set(${field} "${CMAKE_MATCH_1}")
  endforeach()
  # (Called directly: the template, "x64;1041", is not to be split as a list.)
  execute_process(COMMAND ${at_epoch} ${MSIBUILD} ${MSI} -s "${Subject}" "${Author}" "${Template}" "{${package_code}}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msibuild could not give ${MSI} its package code")
  endif()
endfunction()

if(MODE STREQUAL "msi")
  make_installer()
  return()
endif()

# --- The folder both packages are made of ---
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
# strip rewrites the PE header, with the time it is given.
run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH} ${STRIP} -o ${STAGE}/Tolvane.exe ${PROGRAM})
if(signing)
  sign(${STAGE}/Tolvane.exe)
endif()
foreach(manual IN LISTS MANUALS)
  get_filename_component(name ${manual} NAME)
  file(COPY_FILE ${manual} ${STAGE}/${name})
endforeach()
file(COPY_FILE ${LICENSE} ${STAGE}/LICENSE.txt)
file(COPY_FILE ${NOTICES} ${STAGE}/THIRD-PARTY-NOTICES.txt)
file(GLOB staged RELATIVE ${STAGE} ${STAGE}/*)
list(SORT staged)
list(TRANSFORM staged PREPEND ${STAGE}/ OUTPUT_VARIABLE staged_paths)
file(CHMOD ${staged_paths} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
run(touch -d @${EPOCH} ${staged_paths} ${STAGE})

# --- The installer and the zip ---
make_installer()
if(signing)
  sign(${MSI})
endif()
# The zip holds one folder named like itself, so unpacking it anywhere
# gives a folder to run the program from.
get_filename_component(folder ${STAGE} NAME)
get_filename_component(stage_parent ${STAGE} DIRECTORY)
list(TRANSFORM staged PREPEND ${folder}/ OUTPUT_VARIABLE zip_entries)
run(${PYTHON} ${MAKE_ZIP} ${ZIP} ${EPOCH} ${stage_parent} ${zip_entries})

# --- Checksums, as sha256sum -c reads them ---
set(sums "")
foreach(package ${MSI} ${ZIP})
  file(SHA256 ${package} sum)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
get_filename_component(out ${MSI} DIRECTORY)
file(WRITE ${out}/SHA256SUMS "${sums}")
