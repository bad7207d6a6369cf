# Runs the desktop game's screenshot mode on a virtual display and checks the picture.
#   cmake -DXVFB_RUN=... -DARCHIPEL=... -DCHECK=... -DKIND=fresh|scripted|advertisement|battle|window-NAME -DSOURCE_DIR=...
#         -DWORK_DIR=... -P RunScreenshot.cmake
# A window-NAME kind plays tests/frontend/screenshot/window-NAME.txt, which opens that window, and
# checks that a window is drawn in the middle of the picture.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(shot "${WORK_DIR}/shot.png")
set(args --screenshot "${shot}" --frames 90 --seed 7)
# Only the tutorial's own picture meets the tutorial; the others show the game after it.
if(NOT KIND MATCHES "^window-tutorial")
  list(APPEND args --no-tutorial)
endif()
if(KIND STREQUAL "scripted")
  # A played game: a scripted first start, money granted, a plot bought, some time passed.
  list(APPEND args --data-dir "${WORK_DIR}/data"
       --script "${SOURCE_DIR}/tests/frontend/screenshot/played.txt")
endif()
if(KIND STREQUAL "battle")
  # A battle in progress on the arena island: both barracks' units against the first squad.
  list(APPEND args --data-dir "${WORK_DIR}/data"
       --script "${SOURCE_DIR}/tests/frontend/screenshot/battle.txt")
endif()
set(checks --expect-width 1280 --expect-height 720)
if(KIND STREQUAL "advertisement")
  # Collecting twice: the advertisement covers the whole window, HUD included.
  list(APPEND args --data-dir "${WORK_DIR}/data"
       --script "${SOURCE_DIR}/tests/frontend/screenshot/advertisement.txt")
  list(APPEND checks --no-hud --expect-advertisement)
endif()
if(KIND MATCHES "^window-")
  list(APPEND args --data-dir "${WORK_DIR}/data"
       --script "${SOURCE_DIR}/tests/frontend/screenshot/${KIND}.txt")
  # The monster fight is drawn on the island, not as a window in the middle.
  if(NOT KIND STREQUAL "window-monster-fight")
    list(APPEND checks --expect-window)
  endif()
  # The first start's questions come before the HUD.
  if(KIND STREQUAL "window-consent" OR KIND STREQUAL "window-language")
    list(APPEND checks --no-hud)
  endif()
endif()

execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24" "${ARCHIPEL}" ${args}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 240)
message("${out}")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "archipel --screenshot ended with ${status}")
endif()
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot was written")
endif()

execute_process(COMMAND "${CHECK}" "${shot}" ${checks} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the screenshot ${shot} failed its checks")
endif()
