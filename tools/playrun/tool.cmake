# Headless runs of starter levels as tests. They carry the label "unit", so the AddressSanitizer
# build runs them with leak checking: everything a run loads must be released by the time it ends.
if(KORVELIN_TESTS)
  add_test(NAME playrun_headless_run
    COMMAND playrun levels\\19_fortress.lev 1500 7
    WORKING_DIRECTORY ${KORVELIN_GAME_DIR})
  # The autopilot clears shipped levels (the whole table of levels and seeds is
  # scripts/autopilot-table's).
  add_test(NAME playrun_autopilot_first_steps
    COMMAND playrun --autopilot levels\\01_first_steps.lev 60000 2
    WORKING_DIRECTORY ${KORVELIN_GAME_DIR})
  add_test(NAME playrun_autopilot_dominoes
    COMMAND playrun --autopilot levels\\03_dominoes.lev 60000 5
    WORKING_DIRECTORY ${KORVELIN_GAME_DIR})
  # In a folder with the game's data and levels but no models, the run says that the hero had no
  # model (the level tools refuse such runs); in the game folder it had the whole model.
  set(no_models ${CMAKE_CURRENT_BINARY_DIR}/playrun_without_models)
  file(MAKE_DIRECTORY ${no_models})
  foreach(entry data levels)
    file(CREATE_LINK ${KORVELIN_GAME_DIR}/${entry} ${no_models}/${entry} SYMBOLIC)
  endforeach()
  add_test(NAME playrun_without_models
    COMMAND playrun --autopilot levels\\01_first_steps.lev 200 1
    WORKING_DIRECTORY ${no_models})
  set_tests_properties(playrun_without_models PROPERTIES
    PASS_REGULAR_EXPRESSION "\nhero model: incomplete\n"
    FAIL_REGULAR_EXPRESSION "hero model: complete;LeakSanitizer;AddressSanitizer;runtime error"
    LABELS unit
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
    TIMEOUT 300)
  set_tests_properties(playrun_autopilot_first_steps playrun_autopilot_dominoes PROPERTIES
    PASS_REGULAR_EXPRESSION "\nhero model: complete\n"
    FAIL_REGULAR_EXPRESSION "outcome: (game over|running|level refused);hero model: incomplete;LeakSanitizer;AddressSanitizer;runtime error")
  set_tests_properties(playrun_headless_run PROPERTIES
    FAIL_REGULAR_EXPRESSION "LeakSanitizer;AddressSanitizer;runtime error")
  set_tests_properties(playrun_headless_run playrun_autopilot_first_steps playrun_autopilot_dominoes PROPERTIES
    LABELS unit
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
    TIMEOUT 300)
endif()
