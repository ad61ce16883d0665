-- HP bars over the pawns and the numbers that rise from hits.
local Hud = {}

Hud.Prefabs = { root = "ui/prefabs/battle/ui_root.prefab", bar = "ui/prefabs/battle/ui_pawn_hud.prefab",
                number = "ui/prefabs/battle/ui_hit_num.prefab" }
local NumberLife = 0.9        -- seconds a hit number stays
local NumberOffset = Vector3(0, 2.2, 0)   -- a hit number's place above its pawn (Init copies it)

function Hud.Build()
    local ui = Assets.Instantiate(Hud.Prefabs.root)
    UITool.Init()
    Hud.layer = ui.transform:Find("Canvas/HudLayer").sceneObject:GetComponent("RectTransform")
    Hud.layerTransform = Hud.layer.transform
end

-- A bar over the pawn's object; the master's shows the numbers too.
function Hud.AddBar(object, isMaster)
    local bar = Assets.Instantiate(Hud.Prefabs.bar, Hud.layerTransform):GetComponent("UIPawnScript")
    bar:Init(Hud.layer, object, true, isMaster)
    return bar
end

function Hud.SetHP(pawn)
    if not pawn.bar then return end
    local hp = math.max(0, math.ceil(pawn.hp))
    if pawn.isMaster then
        pawn.bar:SetPlayerHPValue(hp, pawn.maxHp, 0)
    else
        pawn.bar:SetMonsterHPValue(hp, pawn.maxHp)
    end
end

function Hud.ShowHit(pawn, damage)
    Hud.SetHP(pawn)
    if pawn.bar then pawn.bar:ShakeHP() end
    local number = Assets.Instantiate(Hud.Prefabs.number, Hud.layerTransform):GetComponent("UIHitNumScript")
    number:Init(Hud.layer, pawn.object, NumberOffset)
    number:Show("Normal", UITool.CastNumToUIText(-damage, "w"))
    Destroy(number.sceneObject, NumberLife)
end

function Hud.RemoveBar(pawn)
    if pawn.bar then
        Engine.Destroy(pawn.bar.sceneObject)
        pawn.bar = nil
    end
end

return Hud
