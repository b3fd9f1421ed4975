# Every source of ours includes the JUCE module headers, whose parsing costs more than the
# rest of its compile. Compiled in batches they are parsed once per batch, which cuts a clean
# build (every build CI makes) to a fraction. Names at file scope must therefore be unique
# across a target's sources (same-named functions of two files would silently overload);
# a build with VYRN_UNITY_BATCH=0 (one batch per target) shows every clash that breaks it.
option(VYRN_UNITY_BUILD "Compile each library's and test program's sources in batches" ON)
set(VYRN_UNITY_BATCH 8 CACHE STRING "Sources per batch (0: all of a target's sources in one)")
function(vyrn_compile_in_batches)
    if(VYRN_UNITY_BUILD)
        set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VYRN_UNITY_BATCH})
        # A batch includes its sources, so GCC reads each as a header and warns of every
        # type from an unnamed namespace that a lambda or template there holds; inside the
        # batch's one translation unit that is no fault.
        foreach(target IN LISTS ARGN)
            target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endforeach()
    endif()
endfunction()
