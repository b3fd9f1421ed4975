# The files built into the program, in resource order: the editor's pictures, drawn at build
# time by the artwork generator, then the factory preset file from Resources/. Each becomes an
# EmbeddedResources::<resource name> byte array with its size constant, linked into the engine.
# The lists are explicit: a stray file in Resources/ is never embedded, and a listed file that
# is missing stops the configure step.

set(VYRN_ARTWORK_FILES
    vyrn-icon.png
    background_main.png
    background_fx.png
    knob_indicator.png
    knob_indicator_large.png
    lever_9oclock.png
    lever_12oclock.png
    lever_3oclock.png
    slider_thumb.png
    triangle_wav.png
    pulse_wav.png
    ramp_down_wav.png
    ramp_up_wav.png
    square_wav.png
    noise_wav.png
    snh_wav.png
    osc1WtBG.png
    osc2WtBG.png)

set(VYRN_SOURCE_RESOURCE_FILES
    mean.vyrpreset)

# The artwork's typefaces come from files the generator is given, never from whatever fonts
# the machine has installed, so every machine draws the same pixels.
set(VYRN_ARTWORK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu typefaces the artwork uses")
set(VYRN_ARTWORK_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf)
list(TRANSFORM VYRN_ARTWORK_FONT_FILES PREPEND ${VYRN_ARTWORK_FONT_DIR}/)

foreach(font IN LISTS VYRN_ARTWORK_FONT_FILES)
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "Typeface for the artwork is missing: ${font} (package fonts-dejavu-core)")
    endif()
endforeach()

get_filename_component(VYRN_RESOURCES_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# vyrn_add_resources(<library> <JUCE library>): the generator and the embedder, built against
# the given JUCE library, and the static library <library> holding the byte arrays. The synth
# and the fuzz project each call it once.
function(vyrn_add_resources name juceLibrary)
    # ---------------------------------------------------------------------------
    # The artwork generator: draws every picture from the editor's layout table (and the
    # parameter table, for where a knob scale's reference value sits).
    add_executable(vyrn-artwork
        ${VYRN_RESOURCES_ROOT}/tools/ArtworkGenerator.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/ArtStyle.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/PanelPainter.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/ChromePainter.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/SynthPagePainter.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/FxPagePainter.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/ControlPictures.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/IconPainter.cpp
        ${VYRN_RESOURCES_ROOT}/tools/artwork/PreviewRenderer.cpp
        ${VYRN_RESOURCES_ROOT}/Source/Editor/EditorLayout.cpp
        ${VYRN_RESOURCES_ROOT}/Source/Processor/ParameterLayout.cpp)
    target_include_directories(vyrn-artwork PRIVATE ${VYRN_RESOURCES_ROOT}/Source ${VYRN_RESOURCES_ROOT}/tools)
    target_link_libraries(vyrn-artwork PRIVATE ${juceLibrary} juce::juce_recommended_warning_flags)

    set(VYRN_ARTWORK_DIR ${CMAKE_BINARY_DIR}/artwork)
    set(VYRN_SCREENS_DIR ${CMAKE_BINARY_DIR}/screens)
    set(VYRN_ARTWORK_OUTPUTS ${VYRN_ARTWORK_FILES})
    list(TRANSFORM VYRN_ARTWORK_OUTPUTS PREPEND ${VYRN_ARTWORK_DIR}/)

    add_custom_command(
        OUTPUT ${VYRN_ARTWORK_OUTPUTS}
        BYPRODUCTS ${VYRN_SCREENS_DIR}/artwork-preview-synth.png ${VYRN_SCREENS_DIR}/artwork-preview-wavetable.png
                   ${VYRN_SCREENS_DIR}/artwork-preview-fx.png
        COMMAND vyrn-artwork --fonts ${VYRN_ARTWORK_FONT_DIR} --out ${VYRN_ARTWORK_DIR} --preview ${VYRN_SCREENS_DIR}
        DEPENDS vyrn-artwork ${VYRN_ARTWORK_FONT_FILES}
        COMMENT "Drawing the editor's artwork"
        VERBATIM)

    # ---------------------------------------------------------------------------
    # The byte arrays.
    add_executable(vyrn-embed ${VYRN_RESOURCES_ROOT}/tools/EmbedResources.cpp)

    set(VYRN_RESOURCE_INPUTS ${VYRN_ARTWORK_OUTPUTS})
    foreach(file IN LISTS VYRN_SOURCE_RESOURCE_FILES)
        set(path ${VYRN_RESOURCES_ROOT}/Resources/${file})
        if(NOT EXISTS ${path})
            message(FATAL_ERROR "Embedded resource file is missing: ${path}")
        endif()
        list(APPEND VYRN_RESOURCE_INPUTS ${path})
    endforeach()

    set(VYRN_RESOURCE_CODE_DIR ${CMAKE_BINARY_DIR}/embedded_resources)
    set(VYRN_RESOURCE_ARGUMENTS)
    set(VYRN_RESOURCE_SOURCES ${VYRN_RESOURCE_CODE_DIR}/EmbeddedResourceLookup.cpp)
    foreach(path IN LISTS VYRN_RESOURCE_INPUTS)
        # The resource name is the file name with '.' as '_' and '-' dropped.
        get_filename_component(file ${path} NAME)
        string(REPLACE "." "_" resourceName ${file})
        string(REPLACE "-" "" resourceName ${resourceName})
        list(APPEND VYRN_RESOURCE_ARGUMENTS ${resourceName}=${path})
        list(APPEND VYRN_RESOURCE_SOURCES ${VYRN_RESOURCE_CODE_DIR}/${resourceName}.cpp)
    endforeach()

    file(MAKE_DIRECTORY ${VYRN_RESOURCE_CODE_DIR})
    add_custom_command(
        OUTPUT ${VYRN_RESOURCE_CODE_DIR}/EmbeddedResourceData.h ${VYRN_RESOURCE_SOURCES}
        COMMAND vyrn-embed ${VYRN_RESOURCE_CODE_DIR} EmbeddedResources ${VYRN_RESOURCE_ARGUMENTS}
        DEPENDS vyrn-embed ${VYRN_RESOURCE_INPUTS}
        COMMENT "Embedding the resources"
        VERBATIM)

    add_library(${name} STATIC ${VYRN_RESOURCE_SOURCES} ${VYRN_RESOURCE_CODE_DIR}/EmbeddedResourceData.h)
    target_include_directories(${name} PUBLIC ${VYRN_RESOURCE_CODE_DIR})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
