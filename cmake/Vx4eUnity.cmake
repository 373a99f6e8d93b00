# Unity builds: the files of a target compile in batches of eight. Most of a file's compile
# time goes to the standard library's headers, which a batch parses once instead of eight times.
option(VX4E_UNITY "Compile the files of each target in batches" ON)
set(CMAKE_UNITY_BUILD ${VX4E_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# Files that compile on their own: each declares a file-local name (or includes a system header)
# that another file of its target declares as well.
set(VX4E_UNITY_ALONE
  app/dialogs/version_check.cpp
  app/dialogs/version_window.cpp
  app/lower_panel/scene_memory_view.cpp
  app/lower_panel/user_keys_pane.cpp
  app/lower_panel/user_keys_pane_changes.cpp
  app/lower_panel/user_keys_pane_functions.cpp
  app/lower_panel/view_scene_keys.cpp
  app/top_bar/disp_top.cpp
  app/view/marovin_view.cpp
  app/view/marovin_view_fan_out.cpp
  app/view/marovin_view_link_handlers.cpp
  app/view/marovin_view_progress_handlers.cpp
  app/view/marovin_view_services.cpp
  app/wiring/store_skin_host.cpp
  controls/graphs/eq_graph.cpp
  controls/lists/lib_browser.cpp
  controls/lists/lib_list.cpp
  controls/meters/level_meter_thread.cpp
  controls/values/geq_fader.cpp
  data/io/record_merge.cpp
  data/maps/name_layout.cpp
  data/sync/system_data_event_proc.cpp
  data/sync/system_data_event_services.cpp
  data/sync/system_data_initial_sync.cpp
  data/sync/system_data_initialize_complete.cpp
  data/sync/system_data_transfer_areas.cpp
  data/sync/transient_reset_table.cpp
  files/backups/settings_version.cpp
  files/backups/start_and_exit.cpp
  files/global_paste/paste_output_groups.cpp
  files/global_paste/paste_selection.cpp
  platform/sys/midi_port_jack.cpp
  platform/sys/serial_port_termios2.cpp
  remote/remote_dirty_set.cpp
  remote/remote_tx_builders.cpp
  screens/channel/in_ch_view.cpp
  screens/channel/in_ch_view_focus_table.cpp
  screens/channel/name_page.cpp
  screens/channel/name_page_focus.cpp
  screens/channel/name_page_lists.cpp
  screens/channel/out_ch_view.cpp
  screens/channel/out_ch_view_controls.cpp
  screens/channel/out_ch_view_focus.cpp
  screens/library/store_popup.cpp
  screens/library/store_popup_libraries.cpp
  screens/library/windows/patch_library.cpp
  screens/library/windows/record_library.cpp
  screens/library/windows/unit_library.cpp
  screens/monitor/midi_gpi/gpi_page.cpp
  screens/processing/ch_to_mix/lcr_page.cpp
  screens/processing/ch_to_mix/ms_page.cpp
  screens/processing/ch_to_mix/ms_page_keys.cpp
  screens/processing/dca_mute/dca_assign_page.cpp
  screens/processing/dca_mute/mute_group_assign_keys.cpp
  screens/processing/dca_mute/mute_group_assign_page.cpp
  screens/processing/delay/delay_parameter_popup.cpp
  screens/processing/dynamics/comm_in_gate_page.cpp
  screens/processing/dynamics/dynamics_prm_pages.cpp
  screens/processing/eq/eq_list_page.cpp
  screens/processing/eq/eq_parameter_hosts.cpp
  screens/processing/insert/insert_page_keys.cpp
  screens/processing/pairing/lr_mono_select.cpp
  screens/processing/pairing/pairing_popups.cpp
  screens/routing/patch/insert_patch_page.cpp
  screens/routing/patch/insert_view_page.cpp
  screens/routing/patch/output_patch_page.cpp
  screens/routing/patch/patch_grid.cpp
  screens/routing/routing/mix_to_matrix_keys.cpp
  screens/routing/routing/sub_in.cpp
  screens/routing/system/cascade_switches.cpp
  screens/routing/system/dither_page.cpp
  screens/routing/system/dither_page_keys.cpp
  screens/routing/system/dual_console_page.cpp
  screens/routing/system/operation_mode_popup.cpp
  screens/routing/system/system_configuration.cpp
  screens/routing/system/system_connection_page.cpp
  screens/routing/system/unique_number_popup.cpp
  screens/routing/system/unit_name_keys.cpp
  screens/routing/system/unit_setup_card_view.cpp
  screens/routing/system/unit_setup_changes.cpp
  screens/routing/system/unit_setup_keys.cpp
  screens/routing/system/word_clock_keys.cpp
  screens/routing/system/word_clock_page.cpp
  screens/routing/units/unit_select_popup.cpp
  screens/scene/scene_link_popup.cpp
  screens/scene/scene_memory.cpp
  screens/scene/scene_memory_edits.cpp
  screens/scene/scene_memory_keys.cpp
  screens/scene/scene_memory_links.cpp
  sections/channel/channel_list_select.cpp
  sections/delay/delay_scale.cpp
  sections/dynamics/comp_parm.cpp
  sections/dynamics/dyna_section.cpp
  sections/dynamics/gate_parm.cpp
  sections/eq/eq_band.cpp
  sections/eq/eq_sub_panels.cpp
  sections/eq/gain_adjust_panel.cpp
  sections/eq/input_eq_section.cpp
  sections/eq/output_eq_section.cpp
  sections/geq/geq_parm.cpp
  sections/geq/geq_strip.cpp
  sections/ms/ms_decode.cpp
  sections/name/name_keyboard.cpp
  sections/name/name_keyboard_tables.cpp
  sections/scene/scene_list_panel.cpp
  sections/support/channel_title_bar.cpp
  sections/unit/unit_parm.cpp
  sections/unit/unit_sel_parm.cpp
  sim/channel_ops/channel_tables.cpp
  sim/channel_ops/channel_tracking.cpp
  sim/channel_ops/copy_handlers.cpp
  sim/channel_ops/lr_mono_handlers.cpp
  sim/channel_ops/reset_handlers.cpp
  sim/channel_ops/send_copy_handlers.cpp
  sim/channel_ops/setup_handlers.cpp
  sim/paired_bits.cpp
  sim/paired_records.cpp
  sim/recall/keep_sends.cpp
  sim/recall/pair_propagation.cpp
  sim/recall/scene_operations.cpp
  sim/rules/change_handlers.cpp
  sim/rules/group_assign.cpp
  sim/rules/port_gain_link.cpp
  sim/rules/send_matrix.cpp
  sim/rules/surround_rules.cpp
  tests/app/wiring/lists_composition_test.cpp
  tests/app/wiring/program_composition_test.cpp
  tests/controls/lists/cell_grid_test.cpp
  tests/controls/lists/file_list_test.cpp
  tests/controls/lists/lib_list_test.cpp
  tests/controls/lists/list_test.cpp
  tests/controls/meters/level_meter_test.cpp
  tests/controls/sample_page_test.cpp
  tests/controls/text/label_test.cpp
  tests/controls/values/fader_test.cpp
  tests/controls/values/knob_test.cpp
  tests/controls/values/pair_button_test.cpp
  tests/controls/values/scroll_bar_test.cpp
  tests/e2e/x_server.cpp
  tests/iface/zep_test.cpp
  tests/remote/remote_receive_map_test.cpp
  tests/screens/channel/fader_view_test.cpp
  tests/screens/channel/in_ch_view_test.cpp
  tests/screens/library/patch_library_test.cpp
  tests/screens/library/unit_library_test.cpp
  tests/screens/midi_gpi/tc_event_page_test.cpp
  tests/screens/routing/unit_popups_test.cpp
  tests/screens/routing/unit_setup_test.cpp
  tests/sections/eq/output_eq_section_test.cpp
  tests/sys/paths_test.cpp
  tests/sys/thread_test.cpp
  tools/art/dynamics_art.cpp
  tools/art/effect_art.cpp
  tools/art/eq_graph_art.cpp
  tools/art/fader_view_art.cpp
  tools/art/geq_scale_art.cpp
  tools/art/knob_art.cpp
  tools/art/list_art.cpp
  tools/art/meter_art.cpp
  tools/art/system_connection_art.cpp
  tools/art/top_bar_art.cpp
  tools/art/unit_setup_art.cpp
  tools/art/word_clock_art.cpp
)

# Marks the files above in the folder whose CMakeLists.txt builds them.
function(vx4e_unity_mark_alone)
  foreach(file IN LISTS VX4E_UNITY_ALONE)
    # tests/ joins the build only with the tests on (the fuzz and bench builds turn them off).
    if(file MATCHES "^tests/" AND NOT VX4E_BUILD_TESTS)
      continue()
    endif()
    get_filename_component(dir ${CMAKE_SOURCE_DIR}/${file} DIRECTORY)
    while(NOT EXISTS ${dir}/CMakeLists.txt AND NOT dir STREQUAL CMAKE_SOURCE_DIR)
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} DIRECTORY ${dir}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# In a batch every file but the first looks like a header to the compiler, which then warns
# about file-local types used by its classes: harmless there, and no header does it.
if(VX4E_UNITY)
  add_compile_options(-Wno-subobject-linkage)
endif()
