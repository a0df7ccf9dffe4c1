# The checks of one shipped program, run by the native build's ctest:
#
#   nuvelto_program_checks(PREFIX ARCH EXE REFUSED_PROGRAM DLL!NAME)
#
#   build.PREFIXpe_stamp      EXE carries no time of its build: two builds of
#                             one commit are the same file
#   build.PREFIXimports       EXE starts on the oldest Windows of ARCH (x86_64:
#                             XP x64 / Server 2003 x64; i386: XP SP3): it
#                             imports only what that system exports by name
#                             (the lists in _nt5_exports/ARCH), and only from
#                             the KnownDLLs, which Windows never takes from
#                             the program's folder
#   build.PREFIXimports_refuse_<system>
#                             the same check refuses REFUSED_PROGRAM, built
#                             beside EXE (<system>_call.exe), naming DLL!NAME
#   build.PREFIXimports_refuse_comctl32
#                             ... and comctl32_call.exe, naming COMCTL32 as no
#                             KnownDLL
#   build.PREFIXpe_imports    the PE reader that those checks use reads the
#                             import table right: on images made byte by byte
#                             (PE32 and PE32+, by name and by ordinal), and on
#                             EXE and the two refused programs as objdump does
#   build.PREFIXone_thread    EXE neither imports nor names (for a lookup at
#                             run time) a call that starts a thread, hands
#                             work to the thread pool or sets a timer
#   build.PREFIXone_thread_refuses
#                             the same check refuses threads_call.exe, built
#                             beside EXE, naming its three such calls
#   build.PREFIXhardening     EXE has what the compiler and linker can give
#                             against attacks (ASLR with relocations, NX,
#                             high-entropy VA or NO_SEH by machine,
#                             terminal-server aware, no writable code, the
#                             stack protector), read from its headers and its
#                             link map
#   build.PREFIXhardening_refuses_gaps
#                             the same check names each property that a
#                             program built beside EXE without it lacks
#                             (hardening_gaps.txt)
function(nuvelto_program_checks prefix arch exe refused_program refused_import)
  set(_check "${CMAKE_SOURCE_DIR}/tests/build/import_check.py")
  set(_hardening "${CMAKE_SOURCE_DIR}/tests/build/hardening_check.py")
  get_filename_component(_program_dir "${exe}" DIRECTORY)
  add_test(NAME build.${prefix}pe_stamp
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tests/build/pe_stamp_test.py" "${exe}")
  add_test(NAME build.${prefix}imports
    COMMAND Python3::Interpreter "${_check}" ${arch} "${exe}" "${_nt5_exports}")
  string(REGEX REPLACE "_call$" "" _system "${refused_program}")
  add_test(NAME build.${prefix}imports_refuse_${_system}
    COMMAND Python3::Interpreter "${_check}" --must-refuse ${refused_import} ${arch}
            "${_program_dir}/${refused_program}.exe" "${_nt5_exports}")
  add_test(NAME build.${prefix}imports_refuse_comctl32
    COMMAND Python3::Interpreter "${_check}" --must-refuse COMCTL32.dll ${arch}
            "${_program_dir}/comctl32_call.exe" "${_nt5_exports}")
  add_test(NAME build.${prefix}pe_imports
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tests/build/pe_imports_test.py" ${arch} "${exe}"
            "${_program_dir}/${refused_program}.exe" "${_program_dir}/comctl32_call.exe")
  set_tests_properties(build.${prefix}pe_imports PROPERTIES SKIP_RETURN_CODE 77)
  set(_one_thread "${CMAKE_SOURCE_DIR}/tests/build/one_thread_check.py")
  add_test(NAME build.${prefix}one_thread COMMAND Python3::Interpreter "${_one_thread}" "${exe}")
  add_test(NAME build.${prefix}one_thread_refuses
    COMMAND Python3::Interpreter "${_one_thread}" --must-refuse CreateThread,SetTimer,QueueUserWorkItem
            "${_program_dir}/threads_call.exe")
  add_test(NAME build.${prefix}hardening COMMAND Python3::Interpreter "${_hardening}" "${exe}")
  add_test(NAME build.${prefix}hardening_refuses_gaps
    COMMAND Python3::Interpreter "${_hardening}" --refuse-listed "${_program_dir}/hardening_gaps.txt")
endfunction()
