# karvon_pll_header(OUTPUT <file> FAMILY <family> (OSC <MHz> | OSC_FILE <file>) TARGET <MHz>
#                   [TOLERANCE <ppm>] [PREFIX <name>])
#
# Adds a custom command that writes OUTPUT (relative to the current binary
# folder) with `karvon-calc-cli find --format c`: the bus frequency nearest to
# TARGET from the oscillator OSC, or from every oscillator of the catalogue and
# of OSC_FILE (a file in the format of myosc.cfg, relative to the current
# source folder). List OUTPUT among a target's sources. The header is made
# again only when an argument, OSC_FILE or the program changes, and its time
# stamp changes only when its text does; the build fails where no bus
# frequency is within TOLERANCE.
function(karvon_pll_header)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;FAMILY;OSC;OSC_FILE;TARGET;TOLERANCE;PREFIX" "")
    foreach(required IN ITEMS OUTPUT FAMILY TARGET)
        if(NOT DEFINED arg_${required})
            message(FATAL_ERROR "karvon_pll_header: ${required} is required")
        endif()
    endforeach()
    if((DEFINED arg_OSC AND DEFINED arg_OSC_FILE) OR (NOT DEFINED arg_OSC AND NOT DEFINED arg_OSC_FILE))
        message(FATAL_ERROR "karvon_pll_header: give OSC or OSC_FILE, one of them")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "karvon_pll_header: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()

    cmake_path(ABSOLUTE_PATH arg_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE OUTPUT_VARIABLE output)
    set(arguments find --family "${arg_FAMILY}" --target "${arg_TARGET}" --format c)
    set(output_arguments -o "${output}")
    set(depfile)
    if(DEFINED arg_OSC)
        list(APPEND arguments --osc "${arg_OSC}")
    else()
        # The run names the files it read in a depfile. With --osc it reads none,
        # and CMake turns a rule without inputs into an empty file, which Ninja
        # takes for a missing one and runs the command every time.
        cmake_path(ABSOLUTE_PATH arg_OSC_FILE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
                   OUTPUT_VARIABLE osc_file)
        list(APPEND arguments --catalogue --osc-file "${osc_file}")
        list(APPEND output_arguments --depfile "${output}.d")
        set(depfile DEPFILE "${output}.d")
    endif()
    if(DEFINED arg_TOLERANCE)
        list(APPEND arguments --tolerance "${arg_TOLERANCE}")
    endif()
    if(DEFINED arg_PREFIX)
        list(APPEND arguments --prefix "${arg_PREFIX}")
    endif()
    # The arguments in a file of their own, rewritten only when they change:
    # Make, unlike Ninja, does not run a command again for a new command line.
    set(argument_file "${output}.arguments")
    string(JOIN "\n" argument_text ${arguments})
    file(CONFIGURE OUTPUT "${argument_file}" CONTENT "${argument_text}\n" @ONLY)
    add_custom_command(OUTPUT "${output}"
                       COMMAND KarvonCalc::cli ${arguments} ${output_arguments}
                       DEPENDS "${argument_file}" "$<TARGET_FILE:KarvonCalc::cli>"
                       ${depfile}
                       COMMENT "Writing the PLL header ${arg_OUTPUT}"
                       VERBATIM)
endfunction()
