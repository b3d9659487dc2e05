# The quorvale target as a web page: quorvale.html with its JS, wasm, the
# thread worker and quorvale.data (the content and the font, packed).
set(qv_web ${CMAKE_SOURCE_DIR}/packaging/web)
set(qv_web_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set_target_properties(quorvale PROPERTIES SUFFIX .html)
target_link_options(quorvale PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sMAXIMUM_MEMORY=2147483648
  # Workers are made before main(): a thread started later would wait for
  # the page to come back to its event loop.
  -sPTHREAD_POOL_SIZE=6 -sDEFAULT_PTHREAD_STACK_SIZE=4194304 -sTOTAL_STACK=8388608
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
  # Debian's emscripten calls its HTML minifier wrongly; the page is small anyway.
  -sMINIFY_HTML=0
  -lidbfs.js -lopenal
  "SHELL:--shell-file ${qv_web}/shell.html"
  "SHELL:--pre-js ${qv_web}/storage.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${qv_web_font}@/fonts/wqy-microhei.ttc")
set_property(TARGET quorvale APPEND PROPERTY LINK_DEPENDS
             ${qv_web}/shell.html ${qv_web}/storage.js)
