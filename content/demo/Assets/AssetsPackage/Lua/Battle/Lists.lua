-- The lists the battle walks every frame, kept in place so that a frame makes no garbage.
local Lists = {}

-- Calls visit(item) for every item in order (as ipairs walks them) and keeps, in place and in their order, the
-- items for which it returns true. `visit` should be made once, not per call.
function Lists.Keep(list, visit)
    local kept, index = 0, 1
    while list[index] do
        local item = list[index]
        if visit(item) then
            kept = kept + 1
            list[kept] = item
        end
        index = index + 1
    end
    for gone = kept + 1, index - 1 do list[gone] = nil end
end

return Lists
