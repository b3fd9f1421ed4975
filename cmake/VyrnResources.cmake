# The files built into the program: the editor's pictures and the factory preset
# file, as EmbeddedResources::<resource name> byte arrays linked into the engine.
# A picture that is not in Resources/ yet is simply absent from the build, and the
# resource lookup reports it as missing.
file(GLOB VYRN_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/*.vyrpreset)

juce_add_binary_data(vyrn_resources NAMESPACE EmbeddedResources SOURCES ${VYRN_RESOURCE_FILES})
set_target_properties(vyrn_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The generator reruns only when the list of files changes; an edited file must
# regenerate its array too.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_vyrn_resources/JuceLibraryCode/BinaryData1.cpp
    APPEND DEPENDS ${VYRN_RESOURCE_FILES})

target_link_libraries(vyrn_engine PUBLIC vyrn_resources)
