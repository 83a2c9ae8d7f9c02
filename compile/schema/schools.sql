-- The yearly school records. The data-entry side owns these rows, so any code or null may turn up. A year is written
-- "2010-11"; a school code is block (2), village (3) and school (2). Code 9 is "no response". ChkBit is 0 on a changed
-- record and 1 on a compiled one.

-- One row per school and year. SchStatus 0 is a functioning school; 1 or null a closed one.
CREATE TABLE IF NOT EXISTS Tavo2k_Master (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    BlkCd TEXT, VilCode TEXT, ClCode TEXT,
    ChkBit INTEGER, SchStatus INTEGER, SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    WorkDays INTEGER, NoInspect INTEGER, YearEstd INTEGER,
    SchName TEXT, PnchCd TEXT, Panchyat TEXT,
    -- Particulars
    LowClass INTEGER, HighClass INTEGER, DistHQ INTEGER, DistCRC INTEGER, PPSection INTEGER, PPStudent INTEGER,
    PPTeacher INTEGER, SchResi INTEGER, ResiType INTEGER, ShiftSch INTEGER, VisitsCRC INTEGER, VisitsBRC INTEGER,
    NMeetCRC INTEGER, NMeetBRC INTEGER, AnandClass INTEGER, MedInstr1 INTEGER, MedInstr2 INTEGER, MedInstr3 INTEGER,
    MedInstr4 INTEGER,
    -- Grants received and expended
    Conti_R INTEGER, Conti_E INTEGER, TLM_R INTEGER, TLM_E INTEGER,
    Funds_R INTEGER, Funds_E INTEGER, OSrc_R INTEGER, OSrc_E INTEGER,
    -- Staff sanctioned and in position
    TchSanct INTEGER, TchPosn INTEGER, ParaPosn INTEGER, NTSanct INTEGER, NTPosn INTEGER,
    -- Building; the compilation adds up ClRooms and OthRoom from the rooms of each kind
    BldType INTEGER, BldStatus INTEGER,
    BldPucca INTEGER, BldPPucca INTEGER, BldKuccha INTEGER, BldTent INTEGER,
    ClsPucca INTEGER, ClsPpucca INTEGER, ClsKuccha INTEGER, ClsTent INTEGER,
    RoomsPucca INTEGER, RoomsPpucca INTEGER, RoomsKuccha INTEGER, RoomsTent INTEGER,
    ClRooms INTEGER, OthRoom INTEGER, ClGood INTEGER, ClMinor INTEGER, ClMajor INTEGER, Verandah INTEGER,
    -- Facilities
    ToiletC INTEGER, ToiletG INTEGER, ElectricYN INTEGER, BoundWall INTEGER, BookBank INTEGER, PGround INTEGER,
    NumBBoard INTEGER, NumAlmirah INTEGER, NumBox INTEGER, NumBkInLib INTEGER, Water INTEGER, MedCheck INTEGER,
    RampsYn INTEGER, TotComp INTEGER,
    -- Answers to the year's supplementary building and equipment variables
    Eqp1 TEXT, Eqp2 TEXT, Eqp3 TEXT, Eqp4 TEXT, Eqp5 TEXT, Eqp6 TEXT, Eqp7 TEXT, Eqp8 TEXT, Eqp9 TEXT, Eqp10 TEXT,
    PRIMARY KEY (Ac_Year, SchCode)
) /*sqlite STRICT*/;
-- Every compilation reads these columns of all years, and looks for missing codes in all years.
CREATE INDEX IF NOT EXISTS Tavo2k_Master_Series ON Tavo2k_Master (Ac_Year, SchCode, SchCat, WorkDays, NoInspect);
CREATE INDEX IF NOT EXISTS Tavo2k_Master_Uncoded ON Tavo2k_Master (Ac_Year)
    WHERE SchCat IS NULL OR SchMgt IS NULL OR RurUrb IS NULL OR SchType IS NULL;

-- One row per teacher, school and year. Sex 1 is male, 2 female.
CREATE TABLE IF NOT EXISTS Tavo2k_Teacher (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    SlNo INTEGER, Sex INTEGER, Caste INTEGER, Category INTEGER,
    ClsTaught INTEGER, QualAcad INTEGER, QualProf INTEGER,
    Dob /*postgres DATE*/ /*sqlite TEXT CHECK (Dob IS date(Dob, '+0 days'))*/,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER,
    ClCode TEXT, ChkBit INTEGER,
    UNIQUE (Ac_Year, SchCode, SlNo)
) /*sqlite STRICT*/;

-- Enrolment, incentives and examination results in the older format. B is boys, G girls.
CREATE TABLE IF NOT EXISTS Tavo2k_EnrCentXam (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    ClCode TEXT, ChkBit INTEGER,
    -- Primary and upper primary sections
    PrSec INTEGER, UPrSec INTEGER,
    -- Enrolment by class, group (General, scheduled Caste, scheduled Tribe, Other backward classes) and sex
    C1GB INTEGER, C1GG INTEGER, C1CB INTEGER, C1CG INTEGER, C1TB INTEGER, C1TG INTEGER, C1OB INTEGER, C1OG INTEGER,
    C2GB INTEGER, C2GG INTEGER, C2CB INTEGER, C2CG INTEGER, C2TB INTEGER, C2TG INTEGER, C2OB INTEGER, C2OG INTEGER,
    C3GB INTEGER, C3GG INTEGER, C3CB INTEGER, C3CG INTEGER, C3TB INTEGER, C3TG INTEGER, C3OB INTEGER, C3OG INTEGER,
    C4GB INTEGER, C4GG INTEGER, C4CB INTEGER, C4CG INTEGER, C4TB INTEGER, C4TG INTEGER, C4OB INTEGER, C4OG INTEGER,
    C5GB INTEGER, C5GG INTEGER, C5CB INTEGER, C5CG INTEGER, C5TB INTEGER, C5TG INTEGER, C5OB INTEGER, C5OG INTEGER,
    C6GB INTEGER, C6GG INTEGER, C6CB INTEGER, C6CG INTEGER, C6TB INTEGER, C6TG INTEGER, C6OB INTEGER, C6OG INTEGER,
    C7GB INTEGER, C7GG INTEGER, C7CB INTEGER, C7CG INTEGER, C7TB INTEGER, C7TG INTEGER, C7OB INTEGER, C7OG INTEGER,
    C8GB INTEGER, C8GG INTEGER, C8CB INTEGER, C8CG INTEGER, C8TB INTEGER, C8TG INTEGER, C8OB INTEGER, C8OG INTEGER,
    -- Class totals, worked out by the compilation; null when one of the four groups is
    C1_TotB INTEGER, C1_TotG INTEGER, C2_TotB INTEGER, C2_TotG INTEGER,
    C3_TotB INTEGER, C3_TotG INTEGER, C4_TotB INTEGER, C4_TotG INTEGER,
    C5_TotB INTEGER, C5_TotG INTEGER, C6_TotB INTEGER, C6_TotG INTEGER,
    C7_TotB INTEGER, C7_TotG INTEGER, C8_TotB INTEGER, C8_TotG INTEGER,
    -- Beneficiaries of each incentive by group (All, C, T, O) and sex
    Text_AB INTEGER, Text_AG INTEGER, Text_CB INTEGER, Text_CG INTEGER,
    Text_TB INTEGER, Text_TG INTEGER, Text_OB INTEGER, Text_OG INTEGER,
    Station_AB INTEGER, Station_AG INTEGER, Station_CB INTEGER, Station_CG INTEGER,
    Station_TB INTEGER, Station_TG INTEGER, Station_OB INTEGER, Station_OG INTEGER,
    Uniform_AB INTEGER, Uniform_AG INTEGER, Uniform_CB INTEGER, Uniform_CG INTEGER,
    Uniform_TB INTEGER, Uniform_TG INTEGER, Uniform_OB INTEGER, Uniform_OG INTEGER,
    Attend_AB INTEGER, Attend_AG INTEGER, Attend_CB INTEGER, Attend_CG INTEGER,
    Attend_TB INTEGER, Attend_TG INTEGER, Attend_OB INTEGER, Attend_OG INTEGER,
    Oth1_AB INTEGER, Oth1_AG INTEGER, Oth1_CB INTEGER, Oth1_CG INTEGER,
    Oth1_TB INTEGER, Oth1_TG INTEGER, Oth1_OB INTEGER, Oth1_OG INTEGER,
    Oth2_AB INTEGER, Oth2_AG INTEGER, Oth2_CB INTEGER, Oth2_CG INTEGER,
    Oth2_TB INTEGER, Oth2_TG INTEGER, Oth2_OB INTEGER, Oth2_OG INTEGER,
    Oth3_AB INTEGER, Oth3_AG INTEGER, Oth3_CB INTEGER, Oth3_CG INTEGER,
    Oth3_TB INTEGER, Oth3_TG INTEGER, Oth3_OB INTEGER, Oth3_OG INTEGER,
    Oth4_AB INTEGER, Oth4_AG INTEGER, Oth4_CB INTEGER, Oth4_CG INTEGER,
    Oth4_TB INTEGER, Oth4_TG INTEGER, Oth4_OB INTEGER, Oth4_OG INTEGER,
    Oth5_AB INTEGER, Oth5_AG INTEGER, Oth5_CB INTEGER, Oth5_CG INTEGER,
    Oth5_TB INTEGER, Oth5_TG INTEGER, Oth5_OB INTEGER, Oth5_OG INTEGER,
    -- Examinations of classes 5 and 7
    Enrol5B INTEGER, Enrol5G INTEGER, Enrol7B INTEGER, Enrol7G INTEGER,
    Appear5B INTEGER, Appear5G INTEGER, Appear7B INTEGER, Appear7G INTEGER,
    TPassed5B INTEGER, TPassed5G INTEGER, TPassed7B INTEGER, TPassed7G INTEGER,
    PassM605B INTEGER, PassM605G INTEGER, PassM607B INTEGER, PassM607G INTEGER,
    PRIMARY KEY (Ac_Year, SchCode)
) /*sqlite STRICT*/;

-- Enrolment by class and sex, as counted by age.
CREATE TABLE IF NOT EXISTS Tavo2k_EnrolAge (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    ClCode TEXT, ChkBit INTEGER,
    C1B INTEGER, C1G INTEGER, C2B INTEGER, C2G INTEGER, C3B INTEGER, C3G INTEGER, C4B INTEGER, C4G INTEGER,
    C5B INTEGER, C5G INTEGER, C6B INTEGER, C6G INTEGER, C7B INTEGER, C7G INTEGER, C8B INTEGER, C8G INTEGER,
    TotBoys INTEGER, TotGirls INTEGER,
    PRIMARY KEY (Ac_Year, SchCode)
) /*sqlite STRICT*/;

-- Repeaters and new entrants.
CREATE TABLE IF NOT EXISTS Tavo2k_EnrolAge2 (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    ClCode TEXT, ChkBit INTEGER,
    C1_Rep_B INTEGER, C1_Rep_G INTEGER, C2_Rep_B INTEGER, C2_Rep_G INTEGER,
    C3_Rep_B INTEGER, C3_Rep_G INTEGER, C4_Rep_B INTEGER, C4_Rep_G INTEGER,
    C5_Rep_B INTEGER, C5_Rep_G INTEGER, C6_Rep_B INTEGER, C6_Rep_G INTEGER,
    C7_Rep_B INTEGER, C7_Rep_G INTEGER, C8_Rep_B INTEGER, C8_Rep_G INTEGER,
    Tot_Rep_B INTEGER, Tot_Rep_G INTEGER,
    C1_New_B INTEGER, C1_New_G INTEGER, C2_New_B INTEGER, C2_New_G INTEGER,
    C3_New_B INTEGER, C3_New_G INTEGER, C4_New_B INTEGER, C4_New_G INTEGER,
    C5_New_B INTEGER, C5_New_G INTEGER, C6_New_B INTEGER, C6_New_G INTEGER,
    C7_New_B INTEGER, C7_New_G INTEGER, C8_New_B INTEGER, C8_New_G INTEGER,
    PRIMARY KEY (Ac_Year, SchCode)
) /*sqlite STRICT*/;

-- Only the bookkeeping of the older incentive sheet; its figures stand in Tavo2k_EnrCentXam.
CREATE TABLE IF NOT EXISTS Tavo2k_Incentives (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    ClCode TEXT, ChkBit INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Incentives_Key ON Tavo2k_Incentives (Ac_Year, SchCode);

-- Disabled and medically examined children.
CREATE TABLE IF NOT EXISTS Tavo2k_Disability (
    SchCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    -- Copies of the school's codes, refreshed by the compilation
    SchCat INTEGER, SchMgt INTEGER, RurUrb INTEGER, SchType INTEGER,
    ClCode TEXT, ChkBit INTEGER,
    C1_Dis_B INTEGER, C1_Dis_G INTEGER, C2_Dis_B INTEGER, C2_Dis_G INTEGER,
    C3_Dis_B INTEGER, C3_Dis_G INTEGER, C4_Dis_B INTEGER, C4_Dis_G INTEGER,
    C5_Dis_B INTEGER, C5_Dis_G INTEGER, C6_Dis_B INTEGER, C6_Dis_G INTEGER,
    C7_Dis_B INTEGER, C7_Dis_G INTEGER, C8_Dis_B INTEGER, C8_Dis_G INTEGER,
    C1_Med_B INTEGER, C1_Med_G INTEGER, C2_Med_B INTEGER, C2_Med_G INTEGER,
    C3_Med_B INTEGER, C3_Med_G INTEGER, C4_Med_B INTEGER, C4_Med_G INTEGER,
    C5_Med_B INTEGER, C5_Med_G INTEGER, C6_Med_B INTEGER, C6_Med_G INTEGER,
    C7_Med_B INTEGER, C7_Med_G INTEGER, C8_Med_B INTEGER, C8_Med_G INTEGER,
    Tot_Dis_Boys INTEGER, Tot_Dis_Girls INTEGER, Tot_Med_Boys INTEGER, Tot_Med_Girls INTEGER,
    PRIMARY KEY (Ac_Year, SchCode)
) /*sqlite STRICT*/;

-- The school directory.
CREATE TABLE IF NOT EXISTS Tavo2k_School (
    SchCode TEXT NOT NULL,
    SchName TEXT, VilCode TEXT,
    PRIMARY KEY (SchCode)
) /*sqlite STRICT*/;
