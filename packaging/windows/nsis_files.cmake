# Writes OUTPUT, the lists of the installer's files for kirlat.nsi: every file of STAGE, the folder
# that is shipped, as it installs them and as its uninstaller removes them, file by file and then
# each folder, the deepest first. The uninstaller takes away only what was installed, even from a
# folder the user chose that holds files of their own.
#   cmake -DSTAGE=FOLDER -DOUTPUT=FILE.nsh -P nsis_files.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "!macro KIRLAT_INSTALL_FILES\n  SetOutPath \"$INSTDIR\"\n")
set(remove "!macro KIRLAT_REMOVE_FILES\n")
set(folders)
set(folder_now "")
foreach(file ${files})
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  string(REPLACE "/" "\\" windows_folder "${folder}")
  if(NOT folder STREQUAL folder_now)
    string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    set(folder_now "${folder}")
  endif()
  string(APPEND install "  File \"${STAGE}/${file}\"\n")
  string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
  # The folder and each folder above it.
  while(folder)
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(WRITE ${OUTPUT} "${install}!macroend\n\n${remove}!macroend\n")
